// One flag pass at a time: what each cart earns, and which cart opens, re-synchronises and closes a gate.
#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_flag.h"

#include <gtest/gtest.h>

namespace {
// Feeds gate enter and exit events to single carts of a three-cart train and checks the money, the
// doors and the slides that follow. SetUp starts the game, lets a second pass, builds the train
// and keeps the first gate with its trigger volume. Cart 0 is the head and cart 2 the tail, and
// their different duties at the gate are what the second test separates.
struct FlagPass : ::testing::Test {
    void SetUp() override {
        w.Start();
        w.RunFor(1.0f);
        w.Train({2, 1, 0});
        auto gates = w.world.FindObjectsOfType<Orvix::RailFlag>();
        ASSERT_FALSE(gates.empty());
        gate = gates.front();
        volume = gate->GetComponentInChildren<engine::Collider>(true);
        ASSERT_NE(volume, nullptr);
        ASSERT_TRUE(volume->gameObject().CompareTag("Flag"));
    }
    // Calls the cart's trigger callback directly, so a test picks which cart passes and when,
    // without driving the train there.
    void Enter(std::size_t i) { engine::Lifecycle::TriggerEnter(w.cart(i), *volume); }
    void Exit(std::size_t i) { engine::Lifecycle::TriggerExit(w.cart(i), *volume); }

    GameWorld w;
    Orvix::RailFlag* gate = nullptr;
    engine::Collider* volume = nullptr;
};
}  // namespace

TEST_F(FlagPass, EveryCartEarnsItsMoneyTimesTheIncomeMultiplier) {
    PrefKey::IncomeX.Set(2.5f);
    for (std::size_t i = 0; i < 3; ++i) {
        const float before = Orvix::Economy::GameEconomy::PlayerMoney();
        Enter(i);
        // The product is cut to a whole number before it is credited: a cart worth 3 would earn 7
        // at 2.5, not 7.5.
        const float expected =
            static_cast<float>(TruncateEarning(2.5f * static_cast<float>(w.cart(i).cartMoney->money)));
        EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney() - before, expected) << "cart " << i;
        // A plain gate leaves the cart's own multiplier at 1.
        EXPECT_EQ(w.cart(i).moneyMul, 1.0f);
    }
}

TEST_F(FlagPass, OnlyTheHeadOpensAndReSynchronisesAndOnlyTheTailCloses) {
    Enter(1);
    Enter(2);
    EXPECT_EQ(gate->doorOpenCount, 0);
    EXPECT_FALSE(w.cart(1)._slideTimer);
    EXPECT_FALSE(w.cart(2)._slideTimer);

    // Moves the head out of step, so the followers can only match its distance if the entry
    // re-synchronises them.
    w.cart(0).distanceTravelled += 1.5;
    Enter(0);
    EXPECT_EQ(gate->doorOpenCount, 1);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(w.cart(i)._slideTimer) << i;
        EXPECT_FLOAT_EQ(w.cart(i)._slideTimerDuration, 0.4f) << i;
        EXPECT_EQ(w.cart(i).distanceTravelled, w.cart(0).distanceTravelled) << i;
    }

    // The gate must stay open while part of the train is still inside, so the exits of the head
    // and the middle cart close nothing.
    Exit(0);
    Exit(1);
    EXPECT_EQ(gate->doorCloseCount, 0);
    Exit(2);
    EXPECT_EQ(gate->doorCloseCount, 1);
}
