// Main-thread dispatcher: order, enqueueing from many threads, work queued while draining, routine starts.
#include "platform/dispatcher.h"
#include "platform/routine.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Queues work from one or many threads and checks when, where and in what order it runs. Actions
// wait until a drain, made directly on a Dispatcher or by World::Step for the world's own one.
// Routines are queued together with an owner, for which this empty behaviour serves, and start
// only if that owner still exists.
struct Host : Behaviour {};

TEST(Dispatcher, RunsActionsInQueueOrderOnDrain) {
    Dispatcher dispatcher;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) dispatcher.Enqueue([&ran, i] { ran.push_back(i); });
    dispatcher.Enqueue(Dispatcher::Action{});  // an empty action is ignored
    EXPECT_EQ(dispatcher.Pending(), 5u);
    EXPECT_TRUE(ran.empty());
    dispatcher.Drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(dispatcher.Pending(), 0u);
}

TEST(Dispatcher, TakesWorkFromManyThreadsAndKeepsEachThreadsOrder) {
    Dispatcher dispatcher;
    constexpr int kThreads = 8, kEach = 500;
    // Sized up front and written only by drained actions, which run on this thread, so it needs no
    // lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) dispatcher.Enqueue([&seen, t, i] { seen[t].push_back(i); });
        });
    // Drain while they are still queueing: nothing may be lost or run twice.
    for (int i = 0; i < 50; ++i) dispatcher.Drain();
    for (auto& thread : threads) thread.join();
    // Picks up whatever was queued after the last of the 50 drains above.
    dispatcher.Drain();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(Dispatcher, WorkQueuedWhileDrainingRunsOnTheNextFrame) {
    World world;
    int outer = 0, inner = 0;
    world.dispatcher().Enqueue([&] {
        ++outer;
        // Queued in the middle of a drain. If the same drain ran it, inner would be 1 after the
        // first step.
        world.dispatcher().Enqueue([&] { ++inner; });
    });
    world.Step(1 / 60.f);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    world.Step(1 / 60.f);
    EXPECT_EQ(inner, 1);
}

TEST(Dispatcher, StartsAQueuedRoutineOnItsOwnerOrDropsItWhenTheOwnerIsGone) {
    World world;
    Host& alive = GameObject::Create("alive").AddComponent<Host>();
    GameObject& doomed = GameObject::Create("doomed");
    Ref<Behaviour> gone(doomed.AddComponent<Host>());
    Destroy(doomed);
    // Lets the destruction go through, so that gone refers to a missing object before it is used.
    world.Step(1 / 60.f);
    int ran = 0;
    // The coroutine reaches ran through this lambda object, so body must outlive the routines it
    // makes.
    auto body = [&]() -> Routine {
        ++ran;
        co_await NextFrame();
        ++ran;
    };
    std::thread([&] {
        world.dispatcher().Enqueue(Ref<Behaviour>(alive), body());
        world.dispatcher().Enqueue(gone, body());
    }).join();
    // Calling body() on the other thread only created the routines; none of their code has run.
    EXPECT_EQ(ran, 0);
    world.Step(1 / 60.f);
    // Only the living owner's routine ran, up to NextFrame; had both started, this would be 2.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(world.routines().Count(), 1u);
    world.Step(1 / 60.f);
    EXPECT_EQ(ran, 2);
}

}  // namespace
