// Tweens: eases, loops, sequences, ids, links, time modes, rotations, punches and advance order.
#include "platform/tween.h"

#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so loop ends land on frames

// The tween functions take no world, yet their tweens are counted by this one and advance when it
// steps. The getters and setters capture the fixture, so `value` has to live as long as they may
// run.
struct TweenTest : testing::Test {
    World world;
    float value = 0;

    // The ease is set here so that expected values are plain fractions of the way, whatever the
    // default ease is.
    Tween FloatTo(float end, float duration) {
        return tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Time passes in quarter-second frames, so Run(0.5f) is two steps and callbacks see both.
    void Run(float seconds) { world.StepFor(seconds, kFrame); }
};

// Rounds to three decimals so that vectors that went through trigonometry can be compared with ==.
glm::vec3 Near(glm::vec3 v) {
    return glm::round(v * 1000.0f) / 1000.0f;
}

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so an ease is covered only if it lies between these two
    // enumerators.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(EvaluateEase(ease, 0), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1), 1.0f);
        // Progress below the range, and progress that is not a number, both count as the start, so
        // neither can reach a setter as a wild value.
        EXPECT_EQ(EvaluateEase(ease, -3), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, NAN), 0.0f);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
}

TEST(Ease, MidpointsHaveTheirShape) {
    // Worked values: InOutQuad at a quarter is 2 x 0.25 x 0.25 = 0.125, and OutBounce first
    // touches 1 at t = 1 / 2.75. InSine at half is 1 - cos(45 degrees), about 0.293.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    // Names are matched without regard to case, and an unknown name gives back the fallback passed
    // in.
    EXPECT_EQ(EaseFromName("outquad"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName("Wobble", Ease::Linear), Ease::Linear);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndValueIsExact) {
    int completed = 0;
    tween::To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f).OnComplete([&] {
        ++completed;
    });
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 x 0.5 = 0.75 of the way to 10.
    EXPECT_FLOAT_EQ(value, 7.5f);
    // This runs to 1.25 s, past the end of the one-second tween, so the exact comparison shows
    // that the overshoot is not carried into the value.
    Run(0.75f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);

    tween::SetDefaultEase(Ease::Linear);
    value = 0;
    // No SetEase here: the tween takes the default set just above, and half time now gives half of
    // 10.
    tween::To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // after each 0.25 s frame
    } cases[] = {
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}},
        {LoopType::Restart,
         {0.5f, 0, 0.5f, 1}},  // a loop end that lands on a frame shows the next loop's start
    };
    for (const Case& c : cases) {
        // A tween starts from the current value, and the Yoyo case ends at 0 but the Restart case
        // at 1, so both cases need the same starting point.
        value = 0;
        int steps = 0, completes = 0;
        Tween t = FloatTo(1, 0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        for (float expected : c.expected) {
            world.Step(kFrame);
            EXPECT_FLOAT_EQ(value, expected);
        }
        // The last loop counts as a step too: two loops give two step callbacks but one
        // completion.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndStepEveryLoop) {
    int steps = 0;
    Tween t = FloatTo(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 10.25 s over loops of 0.5 s is 20.5 loops: twenty steps reported and the value halfway
    // through the next one.
    Run(10.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 20);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndOnStartRunsWhenItEnds) {
    bool startedTween = false;
    // The delay takes up the first two frames. OnStart comes on the second of them with the value
    // still at 0, and the half second after that brings it to 0.5.
    FloatTo(1, 1).SetDelay(0.5f).OnStart([&] { startedTween = true; });
    Run(0.25f);
    EXPECT_FALSE(startedTween);
    Run(0.25f);
    EXPECT_TRUE(startedTween);
    EXPECT_EQ(value, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, SequencePlacesStepsOnItsTimeline) {
    float a = 0, b = 0;
    std::vector<float> callbackTimes;
    float clock = 0;
    // The prepended gap moves everything placed before it by 0.5 s: `a` runs from 0.5 to 1.5, the
    // interval to 2.0 and `b` to 3.0. The callback inserted at 0.5 therefore fires at 1.0, and the
    // appended one at 3.0.
    Sequence seq = tween::NewSequence();
    seq.Append(tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { callbackTimes.push_back(clock); })
        .AppendCallback([&] { callbackTimes.push_back(clock); })
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);

    std::vector<std::pair<float, float>> seen;
    for (int i = 0; i < 12; ++i) {
        // The clock moves before the step so that a callback logs the time at the end of its own
        // frame. Entry i of `seen` is then the state at (i + 1) x 0.25 s.
        clock += kFrame;
        world.Step(kFrame);
        seen.push_back({a, b});
    }
    EXPECT_EQ(seen[1], (std::pair<float, float>{0, 0}));  // 0.5 s: the prepended gap
    EXPECT_EQ(seen[3], (std::pair<float, float>{0.5f, 0}));
    EXPECT_EQ(seen[7], (std::pair<float, float>{1, 0}));  // 2.0 s: still in the interval
    EXPECT_EQ(seen[9], (std::pair<float, float>{1, 0.5f}));
    EXPECT_EQ(seen[11], (std::pair<float, float>{1, 1}));
    EXPECT_EQ(callbackTimes, (std::vector<float>{1.0f, 3.0f}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, OverlappingSequenceStepsAreDecidedByTheLaterStart) {
    Sequence seq = tween::NewSequence();
    // At 0.75 s the first step alone would write 3.75. The second began at 0.5 s, read 2.5 there
    // and is halfway to -1, so it writes 2.5 - 1.75 = 0.75 over it. At 1.25 s it has ended, and
    // the first shows 10 x 1.25 / 2 = 6.25.
    seq.Insert(0, FloatTo(10, 2)).Insert(0.5f, FloatTo(-1, 0.5f));
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 1.25f);  // only the first step has begun
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);  // both run; the later one, from 2.5 towards -1, writes last
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 6.25f);  // the later step is done; the first one carries on
}

TEST_F(TweenTest, SequenceLoopsBackAndForth) {
    Sequence seq = tween::NewSequence();
    // The second loop has to play the child tween backwards, not just the sequence's own clock,
    // for the value to come down again.
    seq.Append(FloatTo(1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        world.Step(kFrame);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 0.5f, 0}));
}

TEST_F(TweenTest, SequenceRefusesTweensThatCannotBePlaced) {
    Sequence seq = tween::NewSequence();
    Tween played = FloatTo(1, 1);
    // One frame is enough to make the tween a started one, which a sequence no longer accepts.
    Run(0.25f);
    seq.Append(played).Append(seq);
    // Neither the started tween nor the sequence itself was added, so the length is still 0, and
    // the refused tween plays on by itself.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    EXPECT_TRUE(played.IsPlaying());

    Sequence outer = tween::NewSequence();
    Sequence inner = tween::NewSequence();
    inner.AppendInterval(1);
    outer.Append(inner);
    inner.Append(outer);  // would make each the other's child
    // The refused append leaves both lengths at the one second of the interval.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(inner.Duration(), 1.0f);
    Run(1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByPointerAndString) {
    int token = 0;
    float other = 0;
    int completes = 0;
    // The address of `token` is the id; what the int holds plays no part.
    FloatTo(1, 1).SetId(&token).OnComplete([&] { ++completes; });
    Tween named =
        tween::To([&] { return other; }, [&](float v) { other = v; }, 5.0f, 1.0f).SetId("FingerMove");
    Run(0.25f);

    EXPECT_TRUE(tween::IsTweening("FingerMove"));
    // Kill returns how many tweens matched, and without the complete flag it leaves the value
    // where the last frame put it.
    EXPECT_EQ(tween::Kill("FingerMove"), 1);
    EXPECT_FALSE(named.IsActive());
    EXPECT_LT(other, 5.0f);

    // With the flag set, the end value is written and OnComplete runs before the tween goes.
    EXPECT_EQ(tween::Kill(&token, /*complete=*/true), 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);

    GameObject& go = GameObject::Create("label");
    // No id is given and no frame runs before Complete, so the jump to scale 2 also has to work
    // for a tween that has not yet advanced.
    tween::Scale(go.transform(), 2.0f, 1.0f);
    EXPECT_EQ(tween::Complete(&go.transform()), 1);  // a transform tween is found by its target
    EXPECT_EQ(go.transform().localScale(), glm::vec3(2));
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    EXPECT_EQ(tween::Kill("nothing"), 0);
}

TEST_F(TweenTest, CompleteAllJumpsToEndsWithoutCallbacks) {
    float endless = 0;
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    FloatTo(4, 1).OnComplete(count).OnKill(count).OnStepComplete(count);
    tween::To([&] { return endless; }, [&](float v) { endless = v; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnComplete(count);
    Sequence seq = tween::NewSequence();
    seq.AppendInterval(1).AppendCallback(count);
    Run(0.25f);
    // Zeroed after the first frame so that the check below sees just the callbacks made by
    // CompleteAll.
    callbacks = 0;

    // Counts the two float tweens and the sequence. The endless one is included and lands on its
    // end value of 2, although it would never finish by itself.
    EXPECT_EQ(tween::CompleteAll(), 3);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(endless, 2.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DeadHandlesAreHarmless) {
    Tween t = FloatTo(1, 1);
    t.Kill();
    // Calls on a dead handle must still return something to chain on. Kill(true) is the telling
    // one: if it reached the tween, the value would become 1 instead of staying 0.
    t.SetEase(Ease::InBack).SetLoops(3).SetDelay(1).OnComplete([] {}).Kill(true);
    t.Complete();
    t.Restart();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tween().IsPlaying());
    Run(1);
    EXPECT_EQ(value, 0);
}

// A component with a field for a tween to write, so that the written memory goes away together
// with its object.
struct Writer : Behaviour {
    float written = 0;
};

TEST_F(TweenTest, LinkKillsTheTweenWhenItsObjectIsDestroyed) {
    GameObject& go = GameObject::Create("cart");
    Writer& writer = go.AddComponent<Writer>();
    Writer* raw = &writer;  // the setter would touch freed memory if it ever ran after the destroy
    bool killed = false;
    Tween generic =
        tween::To([raw] { return raw->written; }, [raw](float v) { raw->written = v; }, 1.0f, 1.0f)
            .SetLink(go)
            .OnKill([&] { killed = true; });
    Tween move = tween::Move(go.transform(), glm::vec3(5), 1.0f);  // no link: guarded by its target
    Run(0.25f);
    Destroy(go);
    // The object goes at the end of the first of these two frames. The second would run the raw
    // setter if the link had not ended the tween.
    Run(0.5f);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(generic.IsActive());
    EXPECT_FALSE(move.IsActive());
    // Nothing may be left that CompleteAll could still write through.
    EXPECT_EQ(tween::CompleteAll(), 0);
}

TEST_F(TweenTest, CompleteAllAfterADestroyInTheSameFrameDoesNotTouchTheObject) {
    GameObject& go = GameObject::Create("cart");
    tween::Scale(go.transform(), 0.0f, 1.0f).SetLink(go);
    Run(0.25f);
    Destroy(go);
    // No time passes, but the step still reaches the end of the frame, where the object is
    // removed. The tween has had no later step in which to notice.
    world.Step(0);  // the destroy happens at the end of this frame
    // The tween is still counted although its target is gone. `go` refers to a destroyed object
    // from here on, so the count is all that can be checked.
    EXPECT_EQ(tween::CompleteAll(), 1);
}

TEST_F(TweenTest, RealtimeTweensIgnoreTheTimeScaleAndSpeedFactorScalesTime) {
    float real = 0, fast = 0;
    // With game time stopped, the tween on game time stays at 0, while the one with
    // SetUpdate(true) follows the 0.5 s of real time.
    Time::SetTimeScale(0);
    FloatTo(1, 1);
    tween::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Run(0.5f);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);

    Time::SetTimeScale(0.5f);
    tween::To([&] { return fast; }, [&](float v) { fast = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTimeScale(4);
    Run(0.25f);
    EXPECT_FLOAT_EQ(fast, 0.5f);  // 0.25 s real x 0.5 game x 4 own
    // The first tween resumes from 0 once time runs again: 0.25 s at half speed.
    EXPECT_FLOAT_EQ(value, 0.125f);
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTurnsBeyond360) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    // The checks below turn a vector by the rotation instead of comparing quaternions, because a
    // quaternion and its negative are the same rotation.
    tween::LocalRotate(a.transform(), glm::vec3(0, 270, 0), 1, RotateMode::Fast).SetEase(Ease::Linear);
    tween::LocalRotate(b.transform(), glm::vec3(0, 0, 360), 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetRelative();
    Run(0.5f);
    // Fast: 270 is -90 the short way, so halfway is -45.
    EXPECT_EQ(Near(a.transform().localRotation() * glm::vec3(1, 0, 0)),
              Near(Euler({0, -45, 0}) * glm::vec3(1, 0, 0)));
    // Beyond 360: halfway through a whole turn is 180.
    EXPECT_EQ(Near(b.transform().localRotation() * glm::vec3(1, 0, 0)), glm::vec3(-1, 0, 0));
    Run(0.25f);
    // Three quarters of the turn is 270 degrees about z, which takes the x axis to -y. Had the end
    // been reduced to its shortest form, 360 would be no turn at all.
    EXPECT_EQ(Near(b.transform().localRotation() * glm::vec3(1, 0, 0)), glm::vec3(0, -1, 0));
}

TEST_F(TweenTest, RelativeAndFromMeasureFromTheStart) {
    GameObject& go = GameObject::Create("a");
    go.transform().SetLocalPosition({2, 0, 0});
    // The end is start plus offset: (2, 0, 0) + (1, 1, 0).
    tween::LocalMove(go.transform(), {1, 1, 0}, 1).SetRelative();
    Run(1);
    EXPECT_EQ(go.transform().localPosition(), glm::vec3(3, 1, 0));

    value = 5;
    // From swaps the ends: the tween starts at 1 and runs to the 5 that `value` held when it was
    // made.
    FloatTo(1, 1).From();
    EXPECT_EQ(value, 1);  // shows the from value at once
    Run(1);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsExactlyToIt) {
    GameObject& go = GameObject::Create("label");
    const glm::vec3 start(1.5f, 1.5f, 1.5f);
    go.transform().SetLocalScale(start);
    tween::PunchScale(go.transform(), glm::vec3(0.4f), 1.0f, 2, 0.5f).SetEase(Ease::Linear);
    float highest = 0, lowest = 0;
    for (int i = 0; i < 40; ++i) {
        // Forty small steps span the one-second punch, close enough together to catch the swings
        // between start and end.
        world.Step(1 / 40.f);
        const float d = go.transform().localScale().x - start.x;
        highest = std::max(highest, d);
        lowest = std::min(lowest, d);
    }
    EXPECT_GT(highest, 0.2f);
    EXPECT_LE(highest, 0.4f);
    EXPECT_LT(lowest, -0.05f);
    // The bound is the punch times the elasticity: 0.4 x 0.5 = 0.2.
    EXPECT_GE(lowest, -0.2f);  // backswings are held to the elasticity
    EXPECT_EQ(go.transform().localScale(), start);
}

TEST_F(TweenTest, TweensAdvanceInCreationOrderAndNewOnesWaitForTheNextFrame) {
    FloatTo(10, 1);
    FloatTo(20, 1);  // created later, so it writes last
    Run(0.5f);
    // The second read its start (2.5) after the first had written, and writes over it: 2.5 + 17.5 / 2.
    EXPECT_FLOAT_EQ(value, 11.25f);

    float late = 0;
    bool spawned = false;
    // Clears the two tweens above, which still have half a second to run.
    tween::KillAll();
    FloatTo(1, 1).OnUpdate([&] {
        // OnUpdate runs again on the second frame; without this guard another tween would be made
        // there to write `late` as well.
        if (spawned) return;
        spawned = true;
        tween::To([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    world.Step(kFrame);
    EXPECT_EQ(late, 0);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(late, 0.25f);
}

// A callback's own captures must outlive its replacement: it is still running when it is replaced.
TEST_F(TweenTest, CallbacksMayReplaceOrClearThemselvesWhileTheyRun) {
    std::vector<std::string> log;
    Tween t = FloatTo(4, 1);
    // The long strings live on the heap, and `name` is read after the callback has been replaced.
    // If replacing destroyed the running callback, that read would touch freed memory.
    t.OnUpdate([&log, t, name = std::string("first, with a name too long to fit in place")] {
        // A by-value capture is const inside the lambda, so a copy of the handle is needed to set
        // a callback on it.
        Tween self = t;
        self.OnUpdate([&log, t] {
            log.push_back("second");
            Tween again = t;
            again.OnUpdate(nullptr);
        });
        log.push_back(name);
    });
    t.OnKill([&log, t, name = std::string("killed, with a name too long to fit in place")] {
        Tween self = t;
        self.OnKill([&log] { log.push_back("not again"); });
        log.push_back(name);
    });
    // The first frame logs the name, the second logs "second" and clears the callback, and the
    // remaining two add nothing.
    Run(4 * kFrame);
    t.Kill();
    EXPECT_EQ(log, (std::vector<std::string>{"first, with a name too long to fit in place", "second",
                                             "killed, with a name too long to fit in place"}));
}

TEST_F(TweenTest, ZeroLengthTweensCompleteOnTheirFirstFrameAndCanChain) {
    glm::vec2 offset(3, 3);
    int loopsDone = 0;
    auto get = [&] { return offset; };
    auto set = [&](glm::vec2 v) { offset = v; };
    tween::To(get, set, glm::vec2(0), 0).OnComplete([&] {
        tween::To(get, set, glm::vec2(1, 0), 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] {
            ++loopsDone;
        });
    });
    // The zero-length tween ends in this frame and its OnComplete starts the endless one, which
    // gets its first time in the next frame. The 1.25 s that follow are therefore 2.5 loops of 0.5
    // s: two done and x at a half.
    world.Step(kFrame);
    EXPECT_EQ(offset, glm::vec2(0));
    Run(1.25f);
    EXPECT_EQ(loopsDone, 2);
    EXPECT_FLOAT_EQ(offset.x, 0.5f);
}

TEST_F(TweenTest, CurveEaseShapesProgress) {
    // The constant tangents between the keys make a step: 0 until half time, then 1.
    AnimationCurve step({{0, 0, 0, AnimationCurve::kConstant}, {0.5f, 1, AnimationCurve::kConstant, 0}});
    FloatTo(8, 1).SetEase(step);
    Run(0.25f);
    EXPECT_EQ(value, 0);
    Run(0.5f);
    // Only 0.75 s have passed, so the 8 comes from the curve and not from the tween having
    // finished.
    EXPECT_EQ(value, 8);
}

TEST_F(TweenTest, JumpArcsOverTheStraightPath) {
    GameObject& go = GameObject::Create("a");
    tween::Jump(go.transform(), {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Halfway along, x is 2 of 4 and the single jump is at its peak, with the height of 2 added to
    // y.
    EXPECT_EQ(Near(go.transform().position()), glm::vec3(2, 2, 0));
    Run(0.5f);
    EXPECT_EQ(go.transform().position(), glm::vec3(4, 0, 0));
}

TEST_F(TweenTest, PlaybackControlsPauseRewindAndRestart) {
    // Without auto-kill the handle stays usable after the end, which the Rewind and Goto below
    // depend on.
    Tween t = FloatTo(1, 1).SetAutoKill(false);
    Run(0.25f);
    t.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    Run(1);
    EXPECT_TRUE(t.IsComplete());  // kept alive without auto-kill
    EXPECT_EQ(value, 1);
    t.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.5f, /*andPlay=*/true);
    // Goto writes the value at once, with no frame in between, and the next quarter second
    // continues from there.
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, SeenOnlyTweensHoldInAWorldNobodySees) {
    float other = 0;
    int steps = 0;
    FloatTo(4, 1).SetLoops(-1).SetSeenOnly().OnStepComplete([&] { ++steps; });
    tween::To([&] { return other; }, [&](float v) { other = v; }, 4, 1).SetEase(Ease::Linear);
    world.SetDrawn(false);
    Run(0.5f);
    EXPECT_EQ(value, 0) << "held where it was";
    EXPECT_EQ(other, 2) << "a tween the game waits for plays on";
    world.SetDrawn(true);
    Run(1.5f);
    // The unseen half second is not made up later: 1.5 s of a one-second loop is one loop and a
    // half, so the value is 2 of 4 with one step reported.
    EXPECT_EQ(value, 2) << "picks up where it held";
    EXPECT_EQ(steps, 1);
}
