// Routines: waits on both clocks, frames and conditions, nesting, stopping and freeing of frames.
#include "platform/routine.h"
#include "platform/debug_log.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs coroutines on a World stepped by hand and checks when they resume, in what order, and that
// stopping them frees their frames. At 60 frames a second a wait of 0.5 s is 30 frames, which is
// where the expected frame counts come from. Host owns most of the routines, and its onUpdate hook
// lets a test act inside a frame, before the waiting routines are asked. Counted objects placed in
// a coroutine body show whether its frame still exists.
constexpr float kFrame = 1.0f / 60.0f;

struct Host : Behaviour {
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Counts live instances so a test can prove a stopped routine's frame was freed.
struct Counted {
    // Shared by the whole program, so the fixture sets it back to 0 before each test.
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() { --live; }
    // A compiler-made copy would not raise the count, yet its destructor would lower it.
    Counted(const Counted&) = delete;
};

struct RoutineTest : ::testing::Test {
    // The order of these members matters: the object needs the world, and the host needs the
    // object.
    World world;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;

    void SetUp() override { Counted::live = 0; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Frames stepped until `done` holds, or -1 after `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        // The condition is asked after each step, so the result counts the frames that were needed
        // and is at least 1.
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFrame);
            if (done()) return i;
        }
        return -1;
    }

    // Logs its begin as soon as it is started, runs the optional body as a nested routine, and
    // logs its end one frame later. The tag is taken by value so that it lives in the coroutine's
    // frame, beyond the caller's string.
    Routine Mark(std::string tag, std::function<Routine()> body = {}) {
        log.push_back(tag + ":begin");
        if (body) co_await body();
        co_await NextFrame();
        log.push_back(tag + ":end");
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOnGameTime) {
    // Kept in a named variable because a coroutine reads its captures through the lambda object,
    // which must outlive it.
    auto body = [&]() -> Routine {
        log.push_back("before");
        co_await Wait(0.5);
        log.push_back("after");
    };
    RoutineHandle handle = host.StartCoroutine(body());
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_TRUE(world.routines().IsRunning(handle));
    EXPECT_EQ(FramesUntil([&] { return log.size() == 2; }), 30);
    EXPECT_FALSE(world.routines().IsRunning(handle));
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroButRealtimeDoesNot) {
    bool game = false, real = false;
    auto waitGame = [&]() -> Routine {
        co_await Wait(0.5);
        game = true;
    };
    host.StartCoroutine(waitGame());
    auto waitReal = [&]() -> Routine {
        co_await WaitRealtime(0.5);
        real = true;
    };
    host.StartCoroutine(waitReal());
    Time::SetTimeScale(0);
    // The realtime wait still takes its 30 frames while the game clock stands still.
    EXPECT_EQ(FramesUntil([&] { return real; }), 30);
    Frames(100);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1);
    // None of the 130 frames at scale 0 counted towards the game wait, so the full 0.5 s is still
    // to come.
    EXPECT_EQ(FramesUntil([&] { return game; }), 30);
}

TEST_F(RoutineTest, NextFrameWaitsForTheFollowingFrameWhereverItStarted) {
    // Started between frames: resumes in the next frame. Started in an Update: in the frame after.
    int fromOutside = 0, fromUpdate = 0;
    // Captures nothing and keeps a reference to the counter, so the counter has to outlive the
    // routine.
    auto count = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    };
    host.StartCoroutine(count(fromOutside));
    bool started = false;
    host.onUpdate = [&] {
        // Starts the second routine from within frame 1. Its first resume comes in frame 2, so
        // after 4 frames it has counted 3 against the other's 4.
        if (!started) host.StartCoroutine(count(fromUpdate));
        started = true;
    };
    Frames(1);
    EXPECT_EQ(fromOutside, 1);
    EXPECT_EQ(fromUpdate, 0);
    Frames(3);
    EXPECT_EQ(fromOutside, 4);
    EXPECT_EQ(fromUpdate, 3);
}

TEST_F(RoutineTest, ConditionsAndKeepWaitingObjectsAreAskedEveryFrame) {
    struct Gate {
        int asked = 0;
        bool open = false;
        bool keepWaiting() {
            ++asked;
            return !open;
        }
    } gate;
    int value = 0;
    std::vector<std::string> passed;
    auto steps = [&]() -> Routine {
        co_await WaitUntil([&] { return value >= 2; });
        passed.push_back("until");
        co_await WaitWhile([&] { return value < 4; });
        passed.push_back("while");
        // Awaits a pointer to an object with keepWaiting(); the object is not copied, so it must
        // outlive the wait.
        co_await &gate;
        passed.push_back("gate");
    };
    host.StartCoroutine(steps());
    host.onUpdate = [&] { ++value; };
    // Update raises value before the conditions are asked, so the first wait passes in frame 2
    // itself, and the second in frame 4.
    Frames(2);
    EXPECT_EQ(passed, std::vector<std::string>{"until"});
    Frames(2);
    EXPECT_EQ(passed, (std::vector<std::string>{"until", "while"}));
    Frames(3);
    // Once in each of frames 5, 6 and 7. Reaching the wait in frame 4 did not ask the gate.
    EXPECT_EQ(gate.asked, 3);
    gate.open = true;
    Frames(1);
    EXPECT_EQ(passed.back(), "gate");
}

TEST_F(RoutineTest, AChildStartsAtOnceAndItsParentResumesWhenItEnds) {
    auto child = [&]() -> Routine {
        log.push_back("child:begin");
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("child:end");
    };
    auto instant = [&]() -> Routine {
        log.push_back("instant");
        co_return;
    };
    auto parent = [&]() -> Routine {
        log.push_back("parent:begin");
        co_await instant();  // ends without waiting: no frame is lost
        co_await child();
        log.push_back("parent:end");
    };
    host.StartCoroutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent:begin", "instant", "child:begin"}));
    Frames(1);
    EXPECT_EQ(log.size(), 3u);
    // The child's second wait ends in this frame, and the parent resumes in the same frame, not
    // one later.
    Frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"parent:begin", "instant", "child:begin", "child:end", "parent:end"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    for (const char* tag : {"a", "b", "c"}) host.StartCoroutine(Mark(tag));
    // Drops the begin lines, which were written while starting.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:end", "b:end", "c:end"}));
}

TEST_F(RoutineTest, ARoutineCanStartAnotherThatWaitsForTheNextFrame) {
    auto outer = [&]() -> Routine {
        co_await NextFrame();
        // The inner routine runs up to its first wait inside this call, so its begin is logged
        // before outer's end. Although it is added while routines are being resumed, its wait
        // lasts until the following frame.
        host.StartCoroutine(Mark("inner"));
        log.push_back("outer:end");
    };
    host.StartCoroutine(outer());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:begin", "outer:end"}));
    Frames(1);
    EXPECT_EQ(log.back(), "inner:end");
}

// Each way of stopping must end the routine for good and free every frame of its chain.
struct StopCase {
    // Becomes part of the test's name through CaseName, so it must be made of letters and digits.
    const char* name;
    // Gets both the fixture and the handle, and each way of stopping uses what it needs.
    std::function<void(RoutineTest&, RoutineHandle)> stop;
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StopsAndFreesTheWholeChain) {
    bool resumed = false;
    auto child = [&]() -> Routine {
        Counted local;
        for (;;) co_await Wait(0.05);
    };
    auto parent = [&]() -> Routine {
        Counted local;
        co_await child();
        // The child never ends by itself, so this could run only if stopping the child wrongly
        // woke the parent.
        resumed = true;
    };
    RoutineHandle handle = host.StartCoroutine(parent());
    Frames(2);
    // One Counted in the parent's frame and one in the child's: both must exist for the check of 0
    // below to mean anything.
    ASSERT_EQ(Counted::live, 2);
    GetParam().stop(*this, handle);
    // The child's wait of 0.05 s is 3 frames, so a surviving routine would come due here. The
    // steps also let a deferred destroy take effect.
    Frames(3);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(world.routines().IsRunning(handle));
    EXPECT_EQ(world.routines().Count(), 0u);
}

void StopByHandle(RoutineTest& fixture, RoutineHandle handle) {
    fixture.host.StopCoroutine(handle);
}
void StopAllOfOwner(RoutineTest& fixture, RoutineHandle) {
    fixture.host.StopAllCoroutines();
}
// Removes the host component alone, and the object stays; the next function destroys the whole
// object.
void DestroyOwner(RoutineTest& fixture, RoutineHandle) {
    Destroy(fixture.host);
}
void DestroyObject(RoutineTest& fixture, RoutineHandle) {
    Destroy(fixture.object);
}
void DeactivateObject(RoutineTest& fixture, RoutineHandle) {
    fixture.object.SetActive(false);
}
void DeactivateParent(RoutineTest& fixture, RoutineHandle) {
    GameObject& parent = GameObject::Create("parent");
    fixture.object.transform().SetParent(&parent.transform());
    // The object's own switch stays on. It becomes inactive through its parent, which must stop
    // the routines too.
    parent.SetActive(false);
}
std::string CaseName(const ::testing::TestParamInfo<StopCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineStopTest,
                         ::testing::Values(StopCase{"ByHandle", StopByHandle},
                                           StopCase{"AllOfTheOwner", StopAllOfOwner},
                                           StopCase{"OwnerDestroyed", DestroyOwner},
                                           StopCase{"ObjectDestroyed", DestroyObject},
                                           StopCase{"ObjectDeactivated", DeactivateObject},
                                           StopCase{"ParentDeactivated", DeactivateParent}),
                         CaseName);

TEST_F(RoutineTest, DeactivatedOwnerDoesNotResumeItsRoutinesWhenActiveAgain) {
    int ticks = 0;
    auto ticking = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    host.StartCoroutine(ticking());
    Frames(2);
    object.SetActive(false);
    // Switched back on with no step in between, yet the routine is gone for good: the count stays
    // at 2.
    object.SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, OwnerDestroyedEarlierInTheFrameIsNotResumed) {
    GameObject& other = GameObject::Create("killer");
    Host& killer = other.AddComponent<Host>();
    int ticks = 0;
    auto ticking = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    host.StartCoroutine(ticking());
    Frames(1);
    killer.onUpdate = [&] { Destroy(object); };  // deferred to the end of the frame
    Frames(1);
    // The object still exists when routines resume in this frame, but being marked for destruction
    // is enough to hold its routine back.
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    bool after = false;
    auto selfStopping = [&]() -> Routine {
        Counted local;
        co_await NextFrame();
        // The routine is running at this point, so its frame cannot be freed yet. It goes on to
        // the next co_await and ends there.
        host.StopAllCoroutines();
        log.push_back("still running until it waits");
        co_await NextFrame();
        after = true;
    };
    host.StartCoroutine(selfStopping());
    Frames(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(after);
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(RoutineTest, InactiveOwnerGetsAnErrorAndNoRoutine) {
    object.SetActive(false);
    Debug::StartCapture();
    // Refused before the body starts, so not even the begin line is logged.
    RoutineHandle handle = host.StartCoroutine(Mark("never"));
    auto lines = Debug::StopCapture();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].message.find("inactive"), std::string::npos);
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineWithAnErrorLine) {
    bool parentResumed = false;
    auto failing = [&]() -> Routine {
        Counted local;
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    Debug::StartCapture();
    auto failingParent = [&]() -> Routine {
        // The exception ends the parent along with the child: the parent is neither resumed nor
        // able to go on after this line.
        co_await failing();
        parentResumed = true;
    };
    host.StartCoroutine(failingParent());
    Frames(2);
    auto lines = Debug::StopCapture();
    EXPECT_FALSE(parentResumed);
    EXPECT_EQ(Counted::live, 0);
    // One line for the failure, not one for each routine in the chain.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("boom"), std::string::npos);
}

TEST_F(RoutineTest, UnownedRoutinesRunUntilStoppedOrTheWorldEnds) {
    {
        // A second world, inside the fixture's own, so that its end can be watched within the
        // test.
        World local;
        auto forever = [&]() -> Routine {
            Counted c;
            for (;;) co_await NextFrame();
        };
        // Started without an owner, so no object's end can stop it and it lasts as long as the
        // world.
        StartRoutine(forever());
        auto stoppable = [&]() -> Routine {
            Counted c;
            for (;;) co_await NextFrame();
        };
        RoutineHandle h = StartRoutine(stoppable());
        local.Step(kFrame);
        EXPECT_EQ(Counted::live, 2);
        StopRoutine(h);
        // Stopping frees the frame at once, without waiting for a step.
        EXPECT_EQ(Counted::live, 1);
    }
    // The remaining routine was never stopped; the end of the local world freed it.
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
