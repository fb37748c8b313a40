// Cost of the upgrade panel's re-check, of one frame with a full train on the longest rail, and the wall
// time of a headless greedy run of three game hours.
#include "bench/bench_game.h"
#include "economy/upgrade_ui.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scenes/game_data.h"
#include "scenes/game_scene.h"
#include "train/cart_manager.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

const GameData& Data() {
    static const GameData data = [] {
        GameData loaded = LoadGameData(BenchDataFolder());
        engine::Localization::Load(loaded.folder.string(), "en");
        return loaded;
    }();
    return data;
}

// With money enough that every paid upgrade is in reach.
void StartGame(engine::World& world, int rail, const std::vector<int>& levels) {
    StartBenchGame(world, Data(), rail, levels, 1e9f);
}

// A full train of mixed levels with no three equal neighbours, so the merge search walks all of it.
std::vector<int> FullTrain(int rail) {
    std::vector<int> levels;
    const int count = Data().rails[static_cast<std::size_t>(rail)].properties.maxCartCount;
    for (int i = 0; i < count; ++i) levels.push_back((i / 2) % 6);
    return levels;
}

void BM_CheckButtons(benchmark::State& state) {
    engine::World world;
    const int rail = LongestRail(Data());
    StartGame(world, rail, FullTrain(rail));
    UpgradeUI* panel = world.FindFirstObjectOfType<UpgradeUI>();
    if (!panel) {
        state.SkipWithError("no upgrade panel in the game scene");
        return;
    }
    for (auto _ : state) panel->CheckButtons();
}
BENCHMARK(BM_CheckButtons)->Unit(benchmark::kMicrosecond);

void BM_FullTrainFrameOnLongestRail(benchmark::State& state) {
    engine::World world;
    const int rail = LongestRail(Data());
    const std::vector<int> train = FullTrain(rail);
    StartGame(world, rail, train);
    for (auto _ : state) world.Step(kBenchFrame);
    state.counters["carts"] = static_cast<double>(CartManager::Instance()->carts.size());
    state.counters["rail"] = rail;
}
BENCHMARK(BM_FullTrainFrameOnLongestRail)->Unit(benchmark::kMicrosecond);

// The real front end, as the balance tool runs it: the greedy bot plays three game hours from a fresh
// store. Wall seconds are the figure; build in release for a meaningful one.
void BM_HeadlessGreedyThreeHours(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "loopline-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path dir = pattern;
    for (auto _ : state) {
        fs::remove(dir / "save.db");
        const std::string command =
            std::string("'") + LOOPLINE_BINARY + "' --headless --bot greedy --seconds 10800 --save '" +
            (dir / "save.db").string() + "' --report '" + (dir / "report.json").string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
        std::ifstream in(dir / "report.json");
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        if (report.is_discarded()) {
            state.SkipWithError("the headless run wrote no report");
            break;
        }
        const double wall = report.value("wallSeconds", 0.0);
        state.counters["wallSeconds"] = wall;
        state.counters["xRealTime"] = wall > 0 ? 10800 / wall : 0;
        state.counters["purchases"] = static_cast<double>(report["purchases"].size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessGreedyThreeHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
