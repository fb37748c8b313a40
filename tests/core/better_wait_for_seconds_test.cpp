// BetterWaitForSeconds: the two LIFO pools, growth under load, return on completion, abandoned waits.
#include "core/better_wait_for_seconds.h"
#include "platform/routine.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using Orvix::Utilities::BetterWaitForSeconds;
using Orvix::Utilities::PooledWait;

namespace {

// Exercises the shared wait pools, both by polling a wait directly and by awaiting it in routines
// on a host object. The pools outlive a single test, so the first test checks absolute counts
// while later ones compare with counts taken at their own start. Free counts the waits ready to be
// handed out, and live also includes those in use. The frame length is fixed, so wait times
// translate into exact frame counts.
constexpr float kFrame = 1.0f / 60.0f;

struct Host : Behaviour {};

// The world comes before the host because the host is created into it.
struct WaitPoolTest : ::testing::Test {
    World world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

// Declared first so that it sees the pools as they are made on first use.
TEST_F(WaitPoolTest, TenOverlappingWaitsHandOutTheFivePooledAndFiveNewAndAllReturn) {
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), 5u);
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(true), 5u);
    int done = 0;
    // The routine reads its captures through this lambda object, so the lambda must stay in scope
    // until the last routine ends; the duration is a parameter and is copied into each routine.
    auto wait = [&](float seconds) -> Routine {
        co_await BetterWaitForSeconds::Wait(seconds);
        ++done;
    };
    // Each routine runs up to its wait at once, so all ten waits are taken before the first frame.
    // They last 0.1 to 1.0 s, and the 1.2 s stepped below cover the longest.
    for (int i = 0; i < 10; ++i) host.StartCoroutine(wait(0.1f * static_cast<float>(i + 1)));
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), 0u);
    EXPECT_EQ(BetterWaitForSeconds::LiveCount(), 10u);
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(true), 5u);  // the real-time stack is its own
    world.StepFor(1.2f, kFrame);
    EXPECT_EQ(done, 10);
    // The five extra waits join the pool when done instead of being freed, so it has grown from
    // five to ten.
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), 10u);
    EXPECT_EQ(BetterWaitForSeconds::LiveCount(), 10u);
}

TEST_F(WaitPoolTest, AWaitIsDoneAtItsTimeReturnsOnceAndIsHandedOutNextLastInFirstOut) {
    const std::size_t free = BetterWaitForSeconds::FreeCount();
    PooledWait* wait = BetterWaitForSeconds::Wait(0.05f);
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), free - 1);
    EXPECT_TRUE(wait->keepWaiting());
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(wait->keepWaiting());
    // 0.05 s is three frames of 1/60 s: after two, 0.033 s have passed and the wait still holds.
    world.Step(kFrame);
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_FALSE(wait->keepWaiting());  // asked again: still done, not pushed twice
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), free);
    EXPECT_EQ(BetterWaitForSeconds::Wait(1), wait);
    // The wait just returned is taken again above, so this call must give another one. Neither is
    // polled to its end, so both stay out of the pool.
    EXPECT_FALSE(BetterWaitForSeconds::Wait(1) == wait);
}

TEST_F(WaitPoolTest, RealtimeWaitsIgnoreTheTimeScale) {
    int game = 0, real = 0;
    auto waitGame = [&]() -> Routine {
        co_await BetterWaitForSeconds::Wait(0.5f);
        ++game;
    };
    auto waitReal = [&]() -> Routine {
        co_await BetterWaitForSeconds::WaitRealtime(0.5f);
        ++real;
    };
    host.StartCoroutine(waitGame());
    host.StartCoroutine(waitReal());
    Time::SetTimeScale(0);
    world.StepFor(1, kFrame);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    // Restores the global scale and lets the game-time wait, held at its start until now, run its
    // half second.
    Time::SetTimeScale(1);
    world.StepFor(1, kFrame);
    EXPECT_EQ(game, 1);
}

TEST_F(WaitPoolTest, AWaitAbandonedByAStoppedRoutineIsNotReturnedAndIsFreed) {
    const std::size_t free = BetterWaitForSeconds::FreeCount();
    const std::size_t live = BetterWaitForSeconds::LiveCount();
    auto forever = [&]() -> Routine { co_await BetterWaitForSeconds::Wait(1e9f); };
    RoutineHandle handle = host.StartCoroutine(forever());
    world.Step(kFrame);
    host.StopCoroutine(handle);
    // The wait came from the pool, which lowered only the free count. Stopping the routine then
    // frees it, so the live count drops by one as well.
    EXPECT_EQ(BetterWaitForSeconds::FreeCount(), free - 1);
    EXPECT_EQ(BetterWaitForSeconds::LiveCount(), live - 1);
}

TEST_F(WaitPoolTest, WaitsStayExactAfterAMonthOfPlay) {
    world.time().time = 30.0 * 24 * 3600;  // a float clock would tick in quarter seconds here
    int frames = 0;
    bool done = false;
    auto shortWait = [&]() -> Routine {
        co_await BetterWaitForSeconds::Wait(0.1f);
        done = true;
    };
    host.StartCoroutine(shortWait());
    // The limit of 100 frames ends the test with a failure if the wait never completes.
    while (!done && frames < 100) {
        world.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
}

TEST_F(WaitPoolTest, NotANumberMeansNoWait) {
    PooledWait* wait = BetterWaitForSeconds::Wait(std::numeric_limits<float>::quiet_NaN());
    // Comparisons such as less-than are false for a NaN, so a wait with such an end must treat
    // that outcome as done or it would hold forever.
    EXPECT_FALSE(wait->keepWaiting());
}

}  // namespace
