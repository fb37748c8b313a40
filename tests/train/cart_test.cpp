// The cart's movement and slides on the live game scene: spacing chain, delayed re-slide, placement.
#include "train/cart.h"
#include "support/game_world.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Path distance between the drawn centres of two adjacent carts.
double Gap(Cart& ahead, Cart& behind) {
    return ahead.PathDistance() - behind.PathDistance();
}
}  // namespace

TEST(Cart, SlideReachesItsTargetOnTheFirstFrameAfterItsDuration) {
    struct Case {
        float frame, duration;
    } cases[] = {{1.0f / 60.0f, 0.4f}, {0.1f, 0.4f}, {0.125f, 0.5f}, {0.05f, 0.0f}};
    for (const Case& c : cases) {
        GameWorld w;
        w.Start();
        w.Train({0, 0});
        Cart& tail = w.cart(1);
        tail.pathOffSet = 0;
        tail.SetSlide(w.cart(0), c.duration);
        const float target = tail.endPathOffSet;
        ASSERT_FLOAT_EQ(target, w.cart(0).followDistance + tail.followDistance + w.cart(0).endPathOffSet);
        // The counter adds frame times; the slide ends in the first frame that finds it at its duration.
        float counter = 0;
        int expectedFrames = 1;
        while (counter < c.duration) {
            counter += c.frame;
            ++expectedFrames;
        }
        int frames = 0;
        while (tail._slideTimer && frames < 1000) {
            w.world.Step(c.frame);
            ++frames;
            if (tail._slideTimer) {
                EXPECT_LE(tail.pathOffSet, target);
            }
        }
        EXPECT_EQ(frames, expectedFrames) << c.frame << " " << c.duration;
        EXPECT_EQ(tail.pathOffSet, target);
    }
}

TEST(Cart, SpacingSlideChainsTargetsFromTheHead) {
    GameWorld w;
    w.Start();
    w.Train({3, 2, 0, 0});
    auto& carts = w.carts().carts;
    carts[0]->endPathOffSet = 0.5f;  // the chain starts from the head's settled offset
    for (auto& c : carts) c->distanceTravelled += 7.25;
    carts[0]->distanceTravelled += 3;  // a head that ran ahead: everyone re-synchronises to it
    w.carts().SetSlideCarts(0.4f);
    float expected = 0.5f;
    for (std::size_t i = 1; i < carts.size(); ++i) {
        expected += carts[i - 1]->followDistance + carts[i]->followDistance;
        EXPECT_FLOAT_EQ(carts[i]->endPathOffSet, expected) << i;
        EXPECT_EQ(carts[i]->distanceTravelled, carts[i - 1]->distanceTravelled) << i;
    }
    w.RunFor(1.0f);
    for (std::size_t i = 1; i < carts.size(); ++i)
        EXPECT_NEAR(Gap(*carts[i - 1], *carts[i]),
                    carts[i - 1]->followDistance + carts[i]->followDistance + (i == 1 ? 0.5f : 0.0f), 1e-4);
}

TEST(Cart, CreateCartPlacesBehindTheCurrentOffsetOfTheCartAhead) {
    GameWorld w;
    w.Start();
    w.Train({1});
    Cart& head = w.cart(0);
    const double start = w.rails().GetCurrentRail()->distanceTravelled;
    EXPECT_EQ(head.pathOffSet, w.data.carts[1].pathOffSet);  // the template's offsets on an empty train
    EXPECT_NEAR(head.distanceTravelled, start, 1e-9);
    head.pathOffSet = 2.0f;     // where it is now
    head.endPathOffSet = 9.0f;  // where a slide would take it
    Cart* added = w.carts().CreateCart(1, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->pathOffSet, 2.0f + head.followDistance + added->followDistance);
    EXPECT_EQ(added->endPathOffSet, added->pathOffSet);
    EXPECT_EQ(added->distanceTravelled, head.distanceTravelled);
    EXPECT_TRUE(added->IsActive);
    EXPECT_FLOAT_EQ(added->transform().localScale().x, 0.75f);
    w.RunFor(0.3f);
    EXPECT_NEAR(added->transform().localScale().x, 1.3f, 0.02f);
    w.RunFor(0.35f);
    EXPECT_FLOAT_EQ(added->transform().localScale().x, 1.0f);
}

TEST(Cart, CreateCartRefusesIndicesAndLevelsOutsideTheRule) {
    GameWorld w;
    w.Start();
    w.Train({0});
    EXPECT_EQ(w.carts().CreateCart(0, 0), nullptr);  // in front of the head
    EXPECT_EQ(w.carts().CreateCart(3, 0), nullptr);
    EXPECT_EQ(w.carts().CreateCart(1, 7), nullptr);
    EXPECT_EQ(w.carts().CreateCart(1, -1), nullptr);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{0}));
}

TEST(Cart, FollowRunsBeforeTheSlideSoTheDrawnPositionLagsOneFrame) {
    GameWorld w;
    w.Start();
    w.RunFor(1.0f);  // the rail has grown in: its path is sampled at full scale
    w.Train({0, 0});
    Cart& tail = w.cart(1);
    w.carts().SetSpeed(0);
    tail.pathOffSet = 1.0f;
    tail.startPathOffSet = 1.0f;
    tail.endPathOffSet = 3.0f;
    tail._slideTimerDuration = 0.5f;
    tail._slideTimerCounter = 0;
    tail._slideTimer = true;
    w.Step();
    // Placed with the old offset, then the slide moved the offset on.
    const glm::vec3 drawnAt =
        w.rails().GetCurrentRail()->GetPath()->GetPointAtDistance(tail.distanceTravelled - 1.0);
    EXPECT_NEAR(glm::length(tail.transform().position() - drawnAt), 0.0f, 1e-4f);
    EXPECT_GT(tail.pathOffSet, 1.0f);
}

TEST(Cart, DelayedReSlideCancelsTheOnePending) {
    GameWorld w;
    w.Start();
    w.Train({0, 0});
    Cart& tail = w.cart(1);
    w.carts().DelayedSetSlideCarts(0.4f);
    w.RunFor(0.3f);
    w.carts().DelayedSetSlideCarts(0.4f);  // restarts the wait
    tail.endPathOffSet = 0;
    w.RunFor(0.3f);
    EXPECT_FALSE(tail._slideTimer) << "the first re-slide should have been cancelled";
    w.RunFor(0.25f);
    EXPECT_TRUE(tail._slideTimer) << "the second re-slide should have started";
}

TEST(Cart, TruncateEarningCutsTowardZeroAndSaturates) {
    struct Case {
        float money;
        int credited;
    } cases[] = {{7.5f, 7},
                 {0.99f, 0},
                 {-2.5f, -2},
                 {5.0f, 5},
                 {3e9f, 2147483647},
                 {INFINITY, 2147483647},
                 {-INFINITY, -2147483647 - 1},
                 {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(TruncateEarning(c.money), c.credited) << c.money;
}
