// Cost of one game frame with trains of 10, 40 and 100 carts, and a whole headless game hour.
#include "bench/bench_game.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scenes/game_data.h"
#include "scenes/game_scene.h"
#include "train/cart_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const GameData& Data() {
    static const GameData data = [] { return LoadGameData(BenchDataFolder()); }();
    return data;
}

// The game scene on the last (longest) rail with `count` carts, settled past their start-up tweens.
void StartGame(engine::World& world, int count) {
    std::vector<int> levels;
    for (int i = 0; i < count; ++i) levels.push_back(i % 3);
    StartBenchGame(world, Data(), static_cast<int>(Data().rails.size()) - 1, levels);
}

void BM_GameFrame(benchmark::State& state) {
    engine::World world;
    StartGame(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.Step(kBenchFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["flagPasses"] = static_cast<double>(CartManager::Instance()->flagPasses);
}
BENCHMARK(BM_GameFrame)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

// One game hour at 60 frames a second with a 20-cart train; "xRealTime" is frames per wall second / 60.
void BM_HeadlessGameHour(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        StartGame(world, 20);
        const auto start = std::chrono::steady_clock::now();
        const int frames = 3600 * 60;
        for (int i = 0; i < frames; ++i) world.Step(kBenchFrame);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["framesPerWallSecond"] = frames / wall;
        state.counters["xRealTime"] = frames / wall / 60.0;
    }
}
BENCHMARK(BM_HeadlessGameHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
