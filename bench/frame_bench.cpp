// Cost of one engine frame with many active components that do nothing.
#include "platform/world.h"

#include <benchmark/benchmark.h>

namespace {

class Idle : public engine::Behaviour {
protected:
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("idle").AddComponent<Idle>();
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
