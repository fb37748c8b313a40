// The train half of the cart manager: saved counts, the delayed rebuild, earning at flags, long sessions.
#include "train/cart_manager.h"
#include "core/pref_keys.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/specail_flag.h"

#include <gtest/gtest.h>

namespace {
// The expected gap is the sum of both neighbours' follow distances, so carts of different levels
// may stand at different gaps. The difference is signed, so a cart that has got ahead of the one
// before it fails too. A train of fewer than two carts passes without any check.
void ExpectSpacedByFollowDistances(CartManager& m, double tolerance) {
    for (std::size_t i = 1; i < m.carts.size(); ++i) {
        Cart& a = *m.carts[i - 1];
        Cart& b = *m.carts[i];
        EXPECT_NEAR(a.PathDistance() - b.PathDistance(),
                    static_cast<double>(a.followDistance) + b.followDistance, tolerance)
            << "between carts " << i - 1 << " and " << i;
    }
}
}  // namespace

TEST(CartManager, EmptyStoreGivesAnEmptyTrainWithSevenCounts) {
    GameWorld w;
    w.StartAndRestore();
    EXPECT_TRUE(w.carts().carts.empty());
    EXPECT_EQ(w.carts().currentCartCounts, std::vector<int>(7, 0));
    // A train with no carts still has a speed, the first rail's minimum.
    EXPECT_EQ(w.carts().GetSpeed(), w.data.rails[0].properties.minSpeed);
}

TEST(CartManager, SavedCountsRebuildOneSecondLaterHighestLevelFirst) {
    GameWorld w;
    // The arguments are level and count: two carts of level 0 and one of level 2, which come back
    // as {2, 0, 0}.
    PrefKey::CurrentCart.Set(0, 2);
    PrefKey::CurrentCart.Set(2, 1);
    w.Start();
    // Start has already stepped one frame, so this reaches frame 55 and the next run frame 67, one
    // on each side of the 60 frames that make a second.
    w.RunFor(0.9f);
    EXPECT_TRUE(w.carts().carts.empty()) << "rebuilt before its second had passed";
    w.RunFor(0.2f);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{2, 0, 0}));
    for (auto& c : w.carts().carts) EXPECT_TRUE(c->IsActive);
    ExpectSpacedByFollowDistances(w.carts(), 1e-5);
    EXPECT_FALSE(w.carts().carts[1]->_slideTimer) << "a rebuilt train needs no slide";
}

TEST(CartManager, CountsRoundTripThroughTheStore) {
    GameWorld w;
    w.Start();
    w.carts().currentCartCounts = {3, 0, 1, 0, 0, 0, 2};
    w.carts().SaveCurrentCarts();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lv0currentCart"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lv6currentCart"), 2);
    engine::PlayerPrefs::SetInt("lv2currentCart", -4);  // only a damaged store holds this
    w.carts().LoadCurrentCarts();
    // The negative count loads as 0, and the counts around it are unchanged.
    EXPECT_EQ(w.carts().currentCartCounts, (std::vector<int>{3, 0, 0, 0, 0, 0, 2}));
}

TEST(CartManager, TrainCirculatesPassesFlagsAndKeepsItsSpacing) {
    GameWorld w;
    PrefKey::CurrentCart.Set(0, 3);
    PrefKey::CurrentCart.Set(1, 2);
    w.StartAndRestore();
    std::vector<Orvix::RailFlag*> gates = w.world.FindObjectsOfType<Orvix::RailFlag>();
    ASSERT_GE(gates.size(), 2u);
    const double start = w.cart(0).distanceTravelled;
    const double length = w.rails().GetCurrentRail()->GetPath()->lengthAsDouble();
    w.RunFor(30.0f);
    const double travelled = w.cart(0).distanceTravelled - start;
    EXPECT_NEAR(travelled, 30.0 * w.carts().GetSpeed(), 0.1);
    ASSERT_GT(travelled, 2 * length) << "the test needs two laps";

    // Every cart enters every gate once per lap.
    const long long laps = static_cast<long long>(travelled / length);
    // `laps` is cut to whole laps, so this is a lower bound. With 2.4 laps, two gates and the five
    // carts here, at least 2 * 2 * 5 = 20 passes are due.
    EXPECT_GE(w.carts().flagPasses, laps * static_cast<long long>(gates.size() * w.carts().carts.size()));
    int opened = 0, closed = 0;
    for (auto* g : gates) {
        opened += g->doorOpenCount;
        closed += g->doorCloseCount;
    }
    // Only the head opens and only the tail closes: one of each per gate and lap, not one per cart.
    EXPECT_GE(opened, laps * static_cast<long long>(gates.size()));
    // The unfinished lap can open each gate once more, hence one lap extra.
    EXPECT_LE(opened, (laps + 1) * static_cast<long long>(gates.size()));
    // One closing may still be due, when the run ends with the head through a gate and the tail
    // not yet past it.
    EXPECT_GE(closed, laps * static_cast<long long>(gates.size()) - 1);
    EXPECT_LE(closed, opened);
    ExpectSpacedByFollowDistances(w.carts(), 1e-4);
}

TEST(CartManager, SpecialGatePaysOneAndAHalf) {
    GameWorld w;
    // Written before Start, so that the scene loads with this rail.
    engine::PlayerPrefs::SetInt("RailIndex", 1);  // rail 1 has a Shark gate
    w.Start();
    w.RunFor(1.0f);
    auto specials = w.world.FindObjectsOfType<SpecailFlag>();
    ASSERT_FALSE(specials.empty());
    SpecailFlag& gate = *specials.front();
    EXPECT_FALSE(gate._flagCollider->enabled()) << "special gates start locked";
    // Unlocks the gate; while its collider is disabled, the cart would go through without
    // triggering it.
    gate.FlagReward();
    w.Train({0});
    Cart& cart = w.cart(0);
    float seen = 0;
    const long long before = w.carts().flagPasses;
    // Gives the cart up to a minute of play, and stops at the first frame in which the gate has
    // played its particles.
    for (int i = 0; i < 60 * 60 && gate.particlePlays == 0; ++i) {
        w.Step();
        // The multiplier is sampled every frame, so the value is kept even if the cart drops back
        // to 1 before the loop ends.
        if (cart.moneyMul > 1) seen = cart.moneyMul;
    }
    ASSERT_GT(gate.particlePlays, 0) << "the cart never passed the unlocked gate";
    EXPECT_GT(w.carts().flagPasses, before);
    EXPECT_FLOAT_EQ(seen, 1.5f);
    // 1.5 * 5 is 7.5, and the earning is cut to 7, not rounded up to 8.
    EXPECT_EQ(TruncateEarning(seen * 1.0f * 5.0f), 7);
}

TEST(CartManager, OneCartTrainIsHeadAndTail) {
    GameWorld w;
    w.Start();
    w.Train({4});
    // A lone cart has no neighbour to slide towards, so the request must not start a timer.
    w.carts().SetSlideCarts(0.4f);
    EXPECT_FALSE(w.cart(0)._slideTimer);
    w.RunFor(20.0f);
    int opened = 0, closed = 0;
    for (auto* g : w.world.FindObjectsOfType<Orvix::RailFlag>()) {
        opened += g->doorOpenCount;
        closed += g->doorCloseCount;
    }
    EXPECT_GT(opened, 0);
    // The run may end while the cart is still inside a gate it has opened, so one closing may be
    // missing.
    EXPECT_GE(closed, opened - 1);
}

// Days of play: travelled distances in the millions must still move carts smoothly and keep their spacing.
TEST(CartManager, SpacingAndMotionHoldAfterSeventyTwoHours) {
    GameWorld w;
    PrefKey::CurrentCart.Set(0, 4);
    PrefKey::CurrentCart.Set(3, 2);
    PrefKey::CurrentCart.Set(6, 1);
    w.StartAndRestore();
    w.RunFor(1.0f);
    const double seventyTwoHours = 72.0 * 3600.0 * w.data.rails.back().properties.maxSpeed;
    // Every cart moves by the same offset, so the spacing should not change. What this tests is
    // precision: near one million a float moves in steps of 0.0625, far coarser than the 1e-6
    // allowed per frame below.
    for (auto& c : w.carts().carts) c->distanceTravelled += seventyTwoHours;
    Cart& head = w.cart(0);
    // Checks a minute of play frame by frame; a jerk that evened out over several frames would not
    // show in the total distance.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const double before = head.distanceTravelled;
        w.Step();
        ASSERT_NEAR(head.distanceTravelled - before, w.carts().GetSpeed() * GameWorld::kFrame, 1e-6) << frame;
    }
    ExpectSpacedByFollowDistances(w.carts(), 1e-3);
}

// The train and the saved counts must agree, or the next run would lose or gain carts.
TEST(CartManager, CartBoughtBeforeTheRebuildIsNotBuiltTwice) {
    GameWorld w;
    PrefKey::CurrentCart.Set(0, 2);
    PrefKey::CurrentCart.Set(1, 1);
    w.Start();
    w.RunFor(0.5f);
    // Bought while the rebuild is still pending. The saved count of level 0 goes from 2 to 3, and
    // a rebuild that made all three beside the new cart would leave four in the train.
    w.carts().AddCart();
    w.RunFor(1.0f);
    ASSERT_TRUE(w.carts().trainRestored());
    std::vector<int> levels(7, 0);
    // Tallies the live train by level, so the comparison with the saved counts does not depend on
    // the order of the carts.
    for (auto& c : w.carts().carts) ++levels[static_cast<std::size_t>(c->cartLevel)];
    EXPECT_EQ(levels, w.carts().currentCartCounts);
    EXPECT_EQ(PrefKey::CurrentCart.Get(0), 3);
}
