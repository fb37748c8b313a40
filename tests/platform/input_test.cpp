// Pointer input: per-frame edges, queued changes that never get lost, touch phases.
#include "platform/input.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Queues pointer changes and steps the world to see what one frame reports for them. A frame takes
// at most one press or release from the queue, so quick changes spread over several frames and
// none is lost. Input is global, so it is reset before and after each test. Edges turns the three
// button queries into a short string that can be compared at once.
struct InputFixture : ::testing::Test {
    World world;
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    void Frame() { world.Step(1 / 60.f); }
    // down, held, up of button 0 as a three-letter code, e.g. "DH-".
    static std::string Edges() {
        std::string s;
        s += Input::GetMouseButtonDown(0) ? 'D' : '-';
        s += Input::GetMouseButton(0) ? 'H' : '-';
        s += Input::GetMouseButtonUp(0) ? 'U' : '-';
        return s;
    }
};
}  // namespace

TEST_F(InputFixture, PressAndReleaseInOneFrameReadAsDownThenUp) {
    Input::SetPointer(true, {100, 200});
    Input::SetPointer(false, {100, 200});
    Frame();
    // The press frame reads as both down and held; the release waits for the next frame, which
    // reads as up but not held.
    EXPECT_EQ(Edges(), "DH-");
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    Frame();
    EXPECT_EQ(Edges(), "--U");
    Frame();
    EXPECT_EQ(Edges(), "---");
}

TEST_F(InputFixture, TapAndQuickSecondTapAreAllSeenInOrder) {
    Input::Tap({10, 10});
    Input::Tap({20, 20});
    std::string seen;
    // Two taps make four changes and so take four frames; the fifth shows that the queue is empty.
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen += Edges() + " ";
    }
    EXPECT_EQ(seen, "DH- --U DH- --U --- ");
    EXPECT_EQ(Input::mousePosition(), glm::vec2(20, 20));
}

TEST_F(InputFixture, HeldPointerMovesAndReportsTouchPhases) {
    Input::PointerDown({0, 0});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Edges(), "-H-");
    Input::PointerMove({5, 7});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move since the previous frame: (5, 7) - (0, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 7));
    Input::PointerUp({5, 7});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still counted in the frame that reports its end and is gone in the next.
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, RedundantChangesAndBadPositionsAreHarmless) {
    Input::PointerUp({1, 1});  // not held: only a move
    Frame();
    EXPECT_EQ(Edges(), "---");
    // The press counts despite its unusable position, and the valid one that follows is applied in
    // the same frame.
    Input::SetPointer(true, {NAN, INFINITY});
    Input::SetPointer(true, {3, 4});  // still down: a move, not a second press
    Frame();
    EXPECT_EQ(Edges(), "DH-");
    EXPECT_EQ(Input::mousePosition(), glm::vec2(3, 4));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Only one touch exists, so this index is out of range and yields a default touch.
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Stationary);
}
