// What the gates, the rocket and the offers add to one frame: a full train on the longest rail, plain, then
// with a rocket attached, every special gate unlocked and every gate's doors spinning and scrolling.
#include "bench/bench_game.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scenes/game_data.h"
#include "scenes/game_scene.h"
#include "train/cart_manager.h"
#include "train/rail.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/specail_flag.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const GameData& Data() {
    static const GameData data = BenchDataWithEndlessRocket();
    return data;
}

void BM_FullTrainFrame(benchmark::State& state) {
    const bool extras = state.range(0) != 0;
    engine::World world;
    std::vector<int> levels;
    for (int i = 0; i < Data().rails.back().properties.maxCartCount; ++i) levels.push_back(i % 6);
    StartBenchGame(world, Data(), static_cast<int>(Data().rails.size()) - 1, levels);
    CartManager* carts = CartManager::Instance();
    RailManager* rails = RailManager::Instance();
    if (extras) {
        for (auto& gate : rails->_specailFlags) gate->FlagReward();
        carts->AddRocket();
    }
    world.StepFor(1.0f, kBenchFrame);
    auto gates = rails->GetCurrentRail()->gameObject().GetComponentsInChildren<Orvix::RailFlag>();
    for (auto _ : state) {
        // Every gate keeps spinning, as if a head had just come through each one.
        if (extras)
            for (Orvix::RailFlag* gate : gates)
                if (!gate->_turning) gate->DoorAnimStart();
        world.Step(kBenchFrame);
    }
    state.counters["carts"] = static_cast<double>(carts->carts.size());
    state.counters["gates"] = static_cast<double>(gates.size());
    state.counters["rocket"] = carts->GetRocket() ? 1 : 0;
}
BENCHMARK(BM_FullTrainFrame)->ArgName("extras")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
