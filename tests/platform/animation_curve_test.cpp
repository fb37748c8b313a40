// Keyframed curves: segment shapes, wrapping, key editing and loading from data.
#include "platform/animation_curve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

TEST(AnimationCurve, SegmentsFollowTheirTangents) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve step({{0, 1, 0, 0}, {1, 3, 0, 0}});
    // Makes the segment after key 0 hold its value of 1 until the next key, where it jumps to 3.
    // With zero tangents alone the curve would ease and already be close to 3 at 0.99.
    step.SetConstant(0);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&linear, 0.5f, 1},    {&linear, 2, 4},
        {&linear, -1, 0},      {&linear, 9, 4},             // clamped outside
        {&smooth, 0.5f, 0.5f}, {&smooth, 0.25f, 0.15625f},  // 3t^2 - 2t^3
        {&step, 0.99f, 1},     {&step, 1, 3},
    };
    // The straight line rises 4 over 2 s, so 0.5 gives 1. The eased one at 0.25 gives 3 * 0.0625 -
    // 2 * 0.015625 = 0.15625.
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
    // Degenerate input has fixed answers: no keys give 0, a single key gives its value at any
    // time, and a NaN time gives 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_EQ(AnimationCurve({{3, 7, 0, 0}}).Evaluate(-5), 7);
    EXPECT_EQ(linear.Evaluate(NAN), 0);
}

TEST(AnimationCurve, WrapModesRepeatOrMirror) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.postWrapMode = WrapMode::Loop;
    curve.preWrapMode = WrapMode::PingPong;
    // Looping drops the two whole cycles from 2.25 and leaves 0.25. Mirroring before the start
    // turns -0.25 into 0.25, and -1.25 into 2 - 1.25 = 0.75.
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-1.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, AddedKeysStaySortedAndReplaceAtTheSameTime) {
    AnimationCurve curve;
    curve.AddKey(1, 10);
    curve.AddKey(0, 0);
    curve.AddKey(0.5f, 2);
    // A key at an existing time overwrites the value 2 with 5 and returns its index, so the length
    // stays 3.
    EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 5);
    EXPECT_NEAR(curve.Evaluate(0.25f), 2.5f, 1e-4f);  // straight lines between added keys
    // A NaN time could not be sorted, so it is refused with -1. Removing an index out of range
    // changes nothing.
    EXPECT_EQ(curve.AddKey(NAN, 1), -1);
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 3);
}

TEST(AnimationCurve, LoadsFromData) {
    std::string error;
    auto curve = AnimationCurve::FromJson(nlohmann::json::parse(R"({
        "postWrapMode": "loop",
        "keys": [[0, 0], {"time": 1, "value": 2, "inTangent": 2, "tangents": "constant"}, {"time": 2, "value": 6}]
    })"),
                                          &error);
    ASSERT_TRUE(curve) << error;
    // The first segment climbs from 0 to 2 with slope 2 and is at 1 halfway. The constant key then
    // holds 2 up to time 2, and 2.5 loops back to 0.5, which gives 1 again.
    EXPECT_NEAR(curve->Evaluate(0.5f), 1, 1e-5f);
    EXPECT_EQ(curve->Evaluate(1.5f), 2);
    EXPECT_NEAR(curve->Evaluate(2.5f), 1, 1e-5f);
}

TEST(AnimationCurve, BadDataNamesTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"([1, 2])", "curve"},
        {R"({"keys": 3})", "keys"},
        {R"({"keys": [{"value": 1}]})", "keys[0].time"},
        {R"({"keys": [[0, 0], {"time": 1, "value": "x"}]})", "keys[1].value"},
        {R"({"keys": [[1, 0], [0, 1]]})", "keys[1].time"},
        {R"({"keys": [[0, 0, 0]]})", "keys[0]"},
        {R"({"keys": [], "postWrapMode": "bounce"})", "postWrapMode"},
        {R"({"keys": [{"time": 0, "value": 0, "tangents": "wild"}]})", "keys[0].tangents"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        // Searching backwards from position 0 can only match at the start, so the message has to
        // begin with the field's path. Keys out of order are reported at the later key.
        EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
    }
}
