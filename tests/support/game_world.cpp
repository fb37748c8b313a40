// GameWorld: the shared fixture of the game scene tests.
#include "support/game_world.h"

#include "core/pref_keys.h"
#include "platform/prefs.h"
#include "scenes/game_scene.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

#include <memory>

// The data is loaded on the first call and kept for the rest of the process, so later
// default-constructed worlds copy it instead of reading the assets again.
const GameData& GameWorld::ShippedData() {
    static const GameData data = LoadGameData(LOOPLINE_TEST_ASSETS);
    return data;
}

GameWorld::GameWorld() : GameWorld(ShippedData()) {}

GameWorld::GameWorld(GameData gameData) : data(std::move(gameData)) {
    // The store is shared by the whole process, so a new backend per fixture keeps one test's
    // saved values out of the next. It has to be in place before the tutorial level is written, or
    // that write would land in the previous store.
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    PrefKey::TutorialLv.Set(0);
    RegisterGameScenes(world, data);
}

GameWorld::~GameWorld() = default;

void GameWorld::Start() {
    world.LoadScene(kGameSceneName);
    world.Step(kFrame);
}

void GameWorld::StartAndRestore() {
    Start();
    // Waits at most 600 frames, ten seconds of game time, so a rebuild that never comes fails the
    // assertion below instead of hanging the test.
    for (int guard = 0; guard < 600 && !carts().trainRestored(); ++guard) world.Step(kFrame);
    ASSERT_TRUE(carts().trainRestored());
}

void GameWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

void GameWorld::RunFor(float seconds) {
    // Adding a half rounds to the nearest whole frame: 0.9 s gives 54 frames even if the float
    // division lands just under 54.
    Step(static_cast<int>(seconds / kFrame + 0.5f));
}

void GameWorld::Train(const std::vector<int>& levels) {
    for (int lv : levels) carts().CreateCart(static_cast<int>(carts().carts.size()), lv);
}

CartManager& GameWorld::carts() {
    CartManager* m = CartManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
}

RailManager& GameWorld::rails() {
    RailManager* m = RailManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
}

std::vector<int> GameWorld::TrainLevels() {
    std::vector<int> out;
    // An empty slot shows as -1, so a gap in the train fails a comparison of levels instead of
    // crashing it.
    for (auto& c : carts().carts) out.push_back(c ? c->cartLevel : -1);
    return out;
}

Cart& GameWorld::cart(std::size_t index) {
    return *carts().carts.at(index);
}
