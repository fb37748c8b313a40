// The engine log: levels, related objects, capture and sinks.
#include "platform/debug_log.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

namespace {

// Checks what the log records by capturing lines between StartCapture and StopCapture, which hands
// them back as a list. A sink gets the same lines as they are logged, independently of the
// capture. Both are global to the process, so each test ends its capture and removes its sink.
TEST(DebugLog, CapturesEachLineWithItsLevelAndRelatedObject) {
    World world;
    GameObject& cart = GameObject::Create("Cart");
    Debug::StartCapture();
    Debug::Log("plain");
    Debug::LogWarning("careful", &cart);
    Debug::LogError("broken", &cart.transform());  // a component reads as its object's name
    auto lines = Debug::StopCapture();
    Debug::Log("after the capture");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Log);
    EXPECT_EQ(lines[0].message, "plain");
    EXPECT_EQ(lines[0].relatedObject, "");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].relatedObject, "Cart");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].relatedObject, "Cart");
    // The line logged after StopCapture was not kept, and the earlier ones left with the returned
    // list.
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST(DebugLog, ASinkReceivesEveryLineAndLinesFromThreadsAreNotLost) {
    std::vector<LogLine> sunk;
    Debug::SetSink([&](const LogLine& line) { sunk.push_back(line); });
    Debug::StartCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) Debug::Log("line");
        });
    // All 4 * 100 lines must be logged before the capture is stopped and counted.
    for (auto& thread : threads) thread.join();
    auto captured = Debug::StopCapture();
    // The sink refers to the local sunk, so it must go before that vector does.
    Debug::SetSink(nullptr);
    EXPECT_EQ(captured.size(), 400u);
    EXPECT_EQ(sunk.size(), 400u);
}

}  // namespace
