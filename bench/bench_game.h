// What the game benchmarks share: where the data is, and a game scene started with a given train.
#pragma once

#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scenes/game_data.h"
#include "scenes/game_scene.h"
#include "train/cart_manager.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

inline constexpr float kBenchFrame = 1.0f / 60.0f;

inline std::filesystem::path BenchDataFolder() {
    const auto exe = engine::Paths::ExecutableFolder();
    auto folder = engine::Paths::FindDataFolder({}, exe);
    if (!folder) folder = engine::Paths::FindDataFolder({}, exe / "..");
    return folder ? *folder : std::filesystem::path("assets");
}

// The game's data with a speed boost that outlasts any run of a benchmark.
inline GameData BenchDataWithEndlessRocket() {
    GameData data = LoadGameData(BenchDataFolder());
    data.rocketSpeed.MinRocketWorkTime = data.rocketSpeed.MaxRocketWorkTime = 1e7f;
    return data;
}

// The index of the rail with the longest path.
inline int LongestRail(const GameData& data) {
    int longest = 0;
    for (std::size_t i = 1; i < data.rails.size(); ++i)
        if (data.rails[i].pathLength > data.rails[static_cast<std::size_t>(longest)].pathLength)
            longest = static_cast<int>(i);
    return longest;
}

// The game scene on `rail` with a train of `levels` (head first), on a store in memory, settled past its
// start-up tweens.
inline void StartBenchGame(engine::World& world, const GameData& data, int rail,
                           const std::vector<int>& levels, std::optional<float> money = std::nullopt) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    engine::PlayerPrefs::SetInt("RailIndex", rail);
    if (money) engine::PlayerPrefs::SetFloat("PlayerMoney", *money);
    RegisterGameScenes(world, data);
    world.LoadScene(kGameSceneName);
    world.Step(kBenchFrame);
    CartManager* carts = CartManager::Instance();
    for (int level : levels) carts->CreateCart(static_cast<int>(carts->carts.size()), level);
    carts->SetSlideCarts(0.4f);
    world.StepFor(2.0f, kBenchFrame);
}
