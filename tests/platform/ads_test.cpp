// The ad package facade: events raised on other threads reach listeners on the main thread, in order.
#include "platform/ads.h"

#include "platform/world.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(Ads, EventsFromFourThreadsArriveOnTheMainThreadInEachThreadsOrder) {
    World world;
    Ads::Connect(world.dispatcher().remote());
    constexpr int kThreads = 4, kEach = 300;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    auto token = Ads::Events(AdFormat::Rewarded).OnAdLoadedEvent.Add([&](std::string unit, AdInfo info) {
        offMain = offMain || std::this_thread::get_id() != main;
        seen[static_cast<std::size_t>(std::stoi(unit))].push_back(static_cast<int>(info.revenue));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                AdEvent e = MakeAdEvent(AdEventKind::Loaded, AdFormat::Rewarded, std::to_string(t));
                e.info.revenue = i;
                Ads::Post(e);
            }
        });
    // Frames run while the threads are still raising: nothing may be lost, doubled or reordered.
    for (int i = 0; i < 20; ++i) world.Step(1 / 60.f);
    for (auto& thread : threads) thread.join();
    world.Step(1 / 60.f);
    Ads::Events(AdFormat::Rewarded).OnAdLoadedEvent.Remove(token);
    Ads::Disconnect();
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
    }
}

TEST(Ads, EventsAreDroppedWhenNoDispatcherIsConnectedOrItIsGone) {
    int heard = 0;
    auto token = Ads::OnSdkInitializedEvent().Add([&] { ++heard; });
    {
        World world;
        Ads::Connect(world.dispatcher().remote());
        Ads::InitializeSdk();  // the default backend initialises at once
        world.Step(1 / 60.f);
        EXPECT_EQ(heard, 1);
        Ads::Disconnect();
        Ads::InitializeSdk();
        world.Step(1 / 60.f);
        EXPECT_EQ(heard, 1);
        Ads::Connect(world.dispatcher().remote());
    }
    std::thread([] { Ads::Post(MakeAdEvent(AdEventKind::SdkInitialized, AdFormat::Rewarded, "")); }).join();
    // The world is gone: nothing is delivered and nothing crashes.
    Ads::Disconnect();
    Ads::OnSdkInitializedEvent().Remove(token);
    EXPECT_EQ(heard, 1);
}

}  // namespace
