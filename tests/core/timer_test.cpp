// Timer service: firing counts, carried overshoot, look-ups by id, time bases and removal during a pass.
#include "core/timer.h"
#include "core/timer_manager.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using Orvix::Utilities::Timer;

namespace {

// Drives Timer through a fixture whose World advances only when a test steps it, so each firing
// can be tied to one frame. Tests create timers with callbacks that count or record, step the
// world, then compare the counts. Timers are reached through the returned handle or through the
// static calls that take an id.
struct TimerTest : ::testing::Test {
    World world;
    // Exactly `seconds` per frame, so firings land on known frames.
    void Frame(float seconds) { world.Step(seconds); }
};

TEST_F(TimerTest, IterationCountsFireAndEndAsCounted) {
    struct Case {
        int iteration;
        bool immediately;
        int firedAtCreation, firedAfter4Periods;
        int endedAtPeriod;  // 0: never within 6 periods
    };
    // With 3 iterations the timer fires in periods 1, 2 and 3 and reports its end one period
    // later, in 4. With 0 it never fires and ends in period 1. The immediate one fires inside
    // Create, so only its end is left for period 1. With -1 it keeps firing and endedAt stays 0.
    const Case cases[] = {{3, false, 0, 3, 4}, {0, false, 0, 0, 1}, {1, true, 1, 1, 1}, {-1, false, 0, 4, 0}};
    for (const Case& c : cases) {
        // A new world for each case keeps the endless timer and other leftovers from running into
        // the next one.
        World w;
        int fired = 0, endedAt = 0, period = 0;
        auto timer = Timer::Create([&] { ++fired; }, 1.0f, c.iteration, c.immediately);
        // Captures period by reference, so the value stored is that of the loop pass in which the
        // end is reported.
        timer->OnTimerEnds = [&] { endedAt = period; };
        EXPECT_EQ(fired, c.firedAtCreation) << c.iteration;
        for (period = 1; period <= 6; ++period) {
            w.Step(1.0f / 3.0f);
            w.Step(1.0f / 3.0f);
            // The extra 1e-4 makes the three steps add up to slightly more than 1 s, so rounding
            // cannot push a firing into the next period.
            w.Step(1.0f / 3.0f + 1e-4f);
            if (period == 4) {
                EXPECT_EQ(fired, c.firedAfter4Periods) << c.iteration;
            }
        }
        EXPECT_EQ(endedAt, c.endedAtPeriod) << c.iteration;
    }
}

TEST_F(TimerTest, ALongFrameFiresOnceAndCarriesTheRemainder) {
    // Raises the limit on a frame's delta so that the 2.5 s frame below counts in full.
    world.time().maximumDeltaTime = 10;
    std::vector<double> at;
    Timer::Create([&] { at.push_back(world.time().time); }, 1.0f);
    Frame(2.5f);  // interval 1 - 2.5 = -1.5, +1 = -0.5: fires once, due again at once
    EXPECT_EQ(at.size(), 1u);
    Frame(0.1f);
    EXPECT_EQ(at.size(), 2u);
    Frame(0.8f);  // -0.5 + 1 = 0.5 after the second firing, minus 0.8
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(TimerTest, SkipIntervalToZeroFiresOnTheNextFrame) {
    int fired = 0;
    auto timer = Timer::Create([&] { ++fired; }, 100.0f);
    Frame(0.016f);
    // Two frames of 0.016 s come nowhere near the 100 s interval, so only the skip can explain a
    // firing.
    timer->SkipIntervalTo(0);
    Frame(0.016f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, SameIdsStopOldestFirstOrAllAtOnce) {
    int a = 0, b = 0, c = 0;
    Timer::Create([&] { ++a; }, 0.1f, "id");
    Timer::Create([&] { ++b; }, 0.1f, "id");
    Timer::StopTimer("id");
    Frame(0.2f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(Timer::IsFuncActive("id"));
    // stopAllWithSameID replaces every running one with that id.
    Timer::Create([&] { ++a; }, 0.1f, "id");
    // The last argument stops both the surviving b timer and the new a timer, which is why a stays
    // 0 and b stays 1 while c fires.
    Timer::Create([&] { ++c; }, 0.1f, "id", true);
    Frame(0.2f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    Timer::StopAllTimers("id");
    EXPECT_FALSE(Timer::IsFuncActive("id"));
    EXPECT_EQ(Timer::GetTimer("id"), nullptr);
    Timer::StopTimer("nobody");  // nothing to stop is fine
}

TEST_F(TimerTest, TimeScaleZeroStopsGameTimeTimersButNotRealTimeOnes) {
    int game = 0, real = 0;
    Timer::Create([&] { ++game; }, 0.5f);
    Timer::Create([&] { ++real; }, 0.5f, true, "real");
    world.time().timeScale = 0;
    // Sixty frames make 1 s of real time, which is two periods of 0.5 s, while the scaled timer
    // receives no time at all.
    for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 2);
}

TEST_F(TimerTest, RemovalAndCreationDuringAPassMissNothing) {
    std::vector<std::string> order;
    // Declared ahead of the assignment because the callback captures it by reference and reads it
    // only on firing, when it is already set.
    std::shared_ptr<Timer> first;
    first = Timer::Create(
        [&] {
            order.push_back("first");
            first->DestroySelf();
            Timer::Create([&] { order.push_back("made"); }, -1.0f, 1);
        },
        0.1f);
    Timer::Create([&] { order.push_back("second"); }, 0.1f, 1);
    Frame(0.2f);
    // The one made during the pass is advanced in it (its interval is already due).
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "made"}));
    order.clear();
    Frame(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{}));
    first->DestroySelf();  // a handle outliving its timer is harmless
}

TEST_F(TimerTest, TheManagerIsMadeOnDemandAndRemadeAfterItsSceneGoes) {
    Timer::Create([] {}, 1.0f, "x");
    ASSERT_NE(world.Find("TimerManager"), nullptr);
    // Destroying the manager's object takes timer "x" with it, so the Create further down has to
    // bring up a new manager that still fires.
    Destroy(*world.Find("TimerManager"));
    Frame(0.016f);
    EXPECT_FALSE(Timer::IsFuncActive("x"));
    int fired = 0;
    Timer::Create([&] { ++fired; }, 0.01f);
    Frame(0.016f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
