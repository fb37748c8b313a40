// A world nobody sees skips its purely visual work; what the game does must not change with it.
#include "platform/input.h"
#include "platform/prefs.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The stored state and the train's travel after a stretch of taps (speed-ups, puffs, cheering
// passengers, money texts at every flag).
nlohmann::json Play(bool drawn) {
    engine::Input::Reset();
    GameWorld w;
    w.world.SetDrawn(drawn);
    w.StartAndRestore();
    w.Train({2, 1, 1, 0, 0, 0});
    for (int tap = 0; tap < 60; ++tap) {
        engine::Input::Tap(glm::vec2(540, 1200));
        w.Step(15);
    }
    w.RunFor(5);
    nlohmann::json out = engine::PlayerPrefs::Dump();
    out.erase("LastSeenTime");  // a wall-clock stamp
    out["flagPasses"] = w.carts().flagPasses;
    for (auto& cart : w.carts().carts) out["travelled"].push_back(cart->distanceTravelled);
    return out;
}

}  // namespace

TEST(UnseenPlay, PlaysExactlyAsTheDrawnGame) {
    const nlohmann::json seen = Play(true);
    const nlohmann::json unseen = Play(false);
    EXPECT_GT(seen["flagPasses"].get<long long>(), 10);
    EXPECT_EQ(seen.dump(1), unseen.dump(1));
}
