// Cost of one engine frame with many active components that do nothing, and of one game frame by the
// length of the train: a frame's logic should grow in step with the carts it moves, not faster.
#include "bench/bench_game.h"
#include "platform/world.h"
#include "train/rail.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/specail_flag.h"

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

const GameData& Data() {
    static const GameData data = BenchDataWithEndlessRocket();
    return data;
}

// The longest rail with `range(0)` carts of mixed levels, every special gate unlocked, a rocket attached
// and every gate's doors kept spinning. Linear in carts: the time each added cart costs (the difference of
// two lengths over their difference in carts) stays level as the train grows.
void BM_GameFrameByCarts(benchmark::State& state) {
    engine::World world;
    std::vector<int> levels;
    for (int i = 0; i < state.range(0); ++i) levels.push_back(i % 6);
    StartBenchGame(world, Data(), LongestRail(Data()), levels);
    CartManager* carts = CartManager::Instance();
    RailManager* rails = RailManager::Instance();
    for (auto& gate : rails->_specailFlags) gate->FlagReward();
    carts->AddRocket();
    world.StepFor(1.0f, kBenchFrame);
    auto gates = rails->GetCurrentRail()->gameObject().GetComponentsInChildren<Orvix::RailFlag>();
    for (auto _ : state) {
        for (Orvix::RailFlag* gate : gates)
            if (!gate->_turning) gate->DoorAnimStart();
        world.Step(kBenchFrame);
    }
    state.counters["carts"] = static_cast<double>(carts->carts.size());
}
BENCHMARK(BM_GameFrameByCarts)
    ->ArgName("carts")
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
