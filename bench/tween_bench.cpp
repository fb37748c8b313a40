// Cost of one frame of the tween manager with many live tweens.
#include "platform/tween.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Float tweens through getter and setter, endless so they stay alive for every iteration.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        world.tweens().Advance(1 / 60.0f, 1 / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(1000);

// Transform scale tweens linked to their objects, as carts and buttons use them.
void BM_AdvanceLinkedTransformTweens(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("cart");
        tween::Scale(go.transform(), 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetLink(go);
    }
    for (auto _ : state) world.tweens().Advance(1 / 60.0f, 1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceLinkedTransformTweens)->Arg(1000);

}  // namespace
