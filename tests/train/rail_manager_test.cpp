// The rail manager: first load, size-up to the next rail, capacity and the special gate queries.
#include "train/rail_manager.h"
#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/flag_rewarded.h"
#include "train/specail_flag.h"

#include <gtest/gtest.h>

// Follows the rail manager through a run: building the first rail, buying the next one, and
// answering questions about capacity and locked gates. The stored rail index decides which rail
// Start builds, so the tests write the prefs before starting the world. NextRail spends the
// size-up price, moves the carts to the new path at once, and leaves the shrinking, growing and
// clean-up to later frames, which is why many checks come after a stretch of simulated time.
TEST(RailManager, FirstStartBuildsRailZeroAndGrowsItIn) {
    GameWorld w;
    // Stored before Start, so there is a leftover value for the start-up to clear.
    engine::PlayerPrefs::SetInt("hasRocket", 1);
    w.Start();
    RailManager& rails = w.rails();
    EXPECT_EQ(PrefKey::hasRocket.Get(), 0) << "a rocket never survives into a new run";
    Rail* rail = rails.GetCurrentRail();
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->properties.maxCartCount, w.data.rails[0].properties.maxCartCount);
    EXPECT_LT(rail->transform().localScale().x, 0.1f);
    // The price list is indexed by rail, so rail 0 asks for the first price.
    EXPECT_EQ(PrefKey::SizeUpPrice.Get(), w.data.sizeUpPrice.prices[0]);
    ASSERT_FALSE(rail->rewardedFlags.empty());

    // camSpeed serves as a duration in seconds here: once it has passed, the rail is at full size
    // and the camera has arrived.
    w.RunFor(rails.camSpeed + 0.1f);
    EXPECT_FLOAT_EQ(rail->transform().localScale().x, 1.0f);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(glm::length(camera->transform().position() - rail->camPos->position()), 0.0f, 1e-3f);
    EXPECT_EQ(rail->confettiPlays, 0) << "no confetti on the first load of a run";
    EXPECT_TRUE(rails.confettiOn);
    // The rewarded flags pop in 5 s after the first rail has grown.
    w.RunFor(3.9f);
    for (auto& flag : rail->rewardedFlags) EXPECT_LT(flag->body->transform().localScale().x, 0.01f);
    w.RunFor(1.2f);
    for (auto& flag : rail->rewardedFlags) EXPECT_FLOAT_EQ(flag->body->transform().localScale().x, 1.0f);
}

TEST(RailManager, SizeUpMovesTheTrainOntoTheNextRail) {
    GameWorld w;
    // Three saved level 0 carts, which the restore turns into the train that changes rails.
    PrefKey::CurrentCart.Set(0, 3);
    w.StartAndRestore();
    w.RunFor(2.0f);
    RailManager& rails = w.rails();
    // The reference shows when the old rail is destroyed, which a plain pointer could not.
    engine::Ref<Rail> old(rails.GetCurrentRail());
    // A speed chosen by the test, so the reset to the new rail's minimum speed is visible.
    w.carts().SetSpeed(9.0f);
    std::vector<double> travelled;
    for (auto& c : w.carts().carts) travelled.push_back(c->distanceTravelled);
    const int price = PrefKey::SizeUpPrice.Get();
    Orvix::Economy::GameEconomy::AdjustPlayerMoney(static_cast<float>(price));
    // Read after the top-up, so the difference after NextRail is the price alone.
    const float money = Orvix::Economy::GameEconomy::PlayerMoney();

    rails.NextRail();
    EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney(), money - static_cast<float>(price))
        << "the size-up price is spent";
    EXPECT_EQ(PrefKey::RailIndex.Get(), 1);
    Rail* next = rails.GetCurrentRail();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, old.get());
    EXPECT_EQ(w.carts().GetSpeed(), w.data.rails[1].properties.minSpeed);
    EXPECT_EQ(PrefKey::SizeUpPrice.Get(), w.data.sizeUpPrice.prices[1]);
    for (std::size_t i = 0; i < travelled.size(); ++i) {
        EXPECT_EQ(w.cart(i).path.get(), next->GetPath()) << i;
        EXPECT_EQ(w.cart(i).distanceTravelled, travelled[i]) << "the distance carries over to the new path";
    }

    // The two checks at 0.4 s and 0.6 s bracket the removal at 0.5 s.
    w.RunFor(0.4f);
    EXPECT_TRUE(old) << "the old rail stays until its mesh has shrunk";
    w.RunFor(0.2f);
    EXPECT_FALSE(old) << "the old rail goes 0.5 s after the change";
    w.RunFor(rails.camSpeed);
    // Unlike the first load of a run, a bought rail does get its confetti.
    EXPECT_EQ(next->confettiPlays, 1);
    for (auto& c : w.carts().carts) EXPECT_NEAR(c->transform().localScale().x, 1.0f, 1e-4f);
    // On later rails the flags pop in half a second after the rail.
    w.RunFor(1.1f);
    for (auto& flag : next->rewardedFlags) EXPECT_FLOAT_EQ(flag->body->transform().localScale().x, 1.0f);
}

// Nothing to buy on the last rail, and nothing bought without the money: neither takes money or moves.
TEST(RailManager, NextRailWithoutANextRailOrTheMoneyChangesNothing) {
    // Each case has one reason to refuse: plenty of money but no further rail, or a further rail
    // but no money.
    struct Case {
        bool onLastRail;
        float money;
    } cases[] = {{true, 1e9f}, {false, 0.0f}};
    for (const Case& c : cases) {
        GameWorld w;
        const int start = c.onLastRail ? static_cast<int>(w.data.rails.size()) - 1 : 0;
        engine::PlayerPrefs::SetInt("RailIndex", start);
        w.Start();
        Orvix::Economy::GameEconomy::AdjustPlayerMoney(c.money);
        Rail* rail = w.rails().GetCurrentRail();
        w.rails().NextRail();
        EXPECT_EQ(PrefKey::RailIndex.Get(), start) << c.onLastRail;
        EXPECT_EQ(w.rails().GetCurrentRail(), rail) << c.onLastRail;
        EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney(), c.money) << c.onLastRail;
    }
}

TEST(RailManager, CorruptRailIndexPlaysTheNearestRail) {
    struct Case {
        // An index outside the list is pulled to the closer end, so -3 plays rail 0 and 99 plays
        // rail 5.
        int stored, played;
    } cases[] = {{-3, 0}, {99, 5}};
    for (const Case& c : cases) {
        GameWorld w;
        engine::PlayerPrefs::SetInt("RailIndex", c.stored);
        w.Start();
        ASSERT_NE(w.rails().GetCurrentRail(), nullptr);
        // The stored index itself is corrected, not just the rail that gets built.
        EXPECT_EQ(PrefKey::RailIndex.Get(), c.played);
        EXPECT_EQ(w.rails().GetCurrentRail()->properties.maxCartCount,
                  w.data.rails[static_cast<std::size_t>(c.played)].properties.maxCartCount);
    }
}

TEST(RailManager, FullTrainLeavesNoSpace) {
    GameWorld w;
    w.Start();
    const int capacity = w.data.rails[0].properties.maxCartCount;
    // One cart short of the capacity, the last state that must still report space.
    w.Train(std::vector<int>(static_cast<std::size_t>(capacity - 1), 0));
    EXPECT_TRUE(w.rails().CheckRailHasSpace());
    // Train adds to the carts already there, so this single cart fills the rail exactly.
    w.Train({0});
    EXPECT_FALSE(w.rails().CheckRailHasSpace());
    EXPECT_EQ(w.rails().GetRailCount(), static_cast<int>(w.data.rails.size()));
}

TEST(RailManager, EpicGateUnlocksTheFirstLockedGateOfItsType) {
    GameWorld w;
    engine::PlayerPrefs::SetInt("RailIndex", 3);  // two Shark gates, no Dragon gate
    w.Start();
    RailManager& rails = w.rails();
    ASSERT_EQ(rails._specailFlags.size(), 2u);
    SpecailFlag& first = *rails._specailFlags[0];
    SpecailFlag& second = *rails._specailFlags[1];
    // With the first gate already unlocked, the search has to pass over it and return the second.
    first.FlagReward();
    // True means that a Shark gate is still waiting to be unlocked. It turns false further down,
    // once both are open.
    EXPECT_TRUE(rails.HasUnlockSharkGate());
    EXPECT_FALSE(rails.HasUnlockDragonGate());
    EXPECT_EQ(rails.getUnlockEpicGate(SpecailFlagType::Shark), &second);
    rails.AddEpicGate(SpecailFlagType::Shark);
    EXPECT_TRUE(second.GetFlagIDToWatched());
    EXPECT_TRUE(second._flagCollider->enabled());
    EXPECT_FALSE(rails.HasUnlockSharkGate());
    rails.AddEpicGate(SpecailFlagType::Dragon);  // none on this rail: nothing happens
    EXPECT_EQ(rails.getUnlockEpicGate(SpecailFlagType::Dragon), nullptr);
}

// The shrink and the growth start in the same frame; the growth, started last, wins every frame.
TEST(RailManager, RailChangeKeepsTheCartsAtFullScale) {
    GameWorld w;
    PrefKey::CurrentCart.Set(0, 3);
    w.StartAndRestore();
    w.RunFor(2.0f);
    Orvix::Economy::GameEconomy::AdjustPlayerMoney(static_cast<float>(PrefKey::SizeUpPrice.Get()));
    w.rails().NextRail();
    ASSERT_EQ(PrefKey::RailIndex.Get(), 1);
    // Checked on every frame, since a brief dip in scale would be gone by the time the change is
    // over.
    for (int frame = 0; frame < 120; ++frame) {
        w.Step();
        for (auto& c : w.carts().carts) ASSERT_NEAR(c->transform().localScale().x, 1.0f, 1e-4f) << frame;
    }
}

// A rail change moves every cart to the same distance on the new path at once; that jump passes no gate.
TEST(RailManager, RailChangeEarnsNothingOnItsOwn) {
    // Each shift puts the train at another place along the path, so the jump is tried from several
    // positions relative to the gates.
    for (double shift : {0.0, 3.0, 7.0, 11.0, 17.0, 23.0, 31.0}) {
        GameWorld w;
        PrefKey::CurrentCart.Set(0, 5);
        w.StartAndRestore();
        w.RunFor(2.0f);
        for (auto& c : w.carts().carts) c->distanceTravelled += shift;
        // With the train standing still, only the jump itself could carry a cart through a gate.
        w.carts().SetSpeed(0);
        w.Step(3);
        Orvix::Economy::GameEconomy::AdjustPlayerMoney(static_cast<float>(PrefKey::SizeUpPrice.Get()));
        w.rails().NextRail();
        ASSERT_EQ(PrefKey::RailIndex.Get(), 1);
        // NextRail has just set the new rail's minimum speed, so the train must be stopped again
        // or normal driving could add passes.
        w.carts().SetSpeed(0);
        // Read after the change and before any frame runs on the new path, so passes caused by the
        // earlier shift are left out.
        const long long before = w.carts().flagPasses;
        w.Step(3);
        EXPECT_EQ(w.carts().flagPasses, before) << "shift " << shift;
    }
}
