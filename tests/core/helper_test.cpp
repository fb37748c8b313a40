// Helper: the log forms and joins, value texts, the delayed call and the debugger break.
#include "core/helper.h"
#include "core/better_wait_for_seconds.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using Orvix::Utilities::Helper;
namespace text = Orvix::Utilities::helper_detail;

namespace {

// One row of the table below. Each row carries its own call because the Helper overload is picked
// at compile time from the argument types, so plain data could not select it. An empty related
// text means that the line must name no object.
struct LogCase {
    const char* what;
    std::function<void(GameObject&)> call;
    LogLevel level;
    std::string message;
    std::string related;
};

// Pins how the levels differ. Plain Log joins with a space and treats a trailing object as one
// more value, while LogWarning and LogError join with a comma and a space and move that object out
// of the text into the related object. So ("lv", 2, &c) logs "lv 2 Cart" with no related object,
// but as an error it logs "lv, 2" related to Cart. An object on its own is the context at every
// level, with "-" as the message.
TEST(HelperLog, WritesEachFormWithItsJoinAndRelatedObject) {
    World world;
    GameObject& cart = GameObject::Create("Cart");
    // A typed null, so the calls below go to the form that takes an object pointer. A bare nullptr
    // has another type and is covered by the row with empty values.
    GameObject* none = nullptr;
    const std::vector<LogCase> cases = {
        {"no arguments", [](GameObject&) { Helper::Log(); }, LogLevel::Log, "-", ""},
        {"warning, no arguments", [](GameObject&) { Helper::LogWarning(); }, LogLevel::Warning, "-", ""},
        {"context only", [](GameObject& c) { Helper::Log(c); }, LogLevel::Log, "-", "Cart"},
        {"context pointer", [](GameObject& c) { Helper::LogError(&c); }, LogLevel::Error, "-", "Cart"},
        {"component context", [](GameObject& c) { Helper::LogWarning(c.transform()); }, LogLevel::Warning,
         "-", "Cart"},
        {"one value", [](GameObject&) { Helper::LogError("text"); }, LogLevel::Error, "text", ""},
        {"two values", [](GameObject&) { Helper::Log("text", 3); }, LogLevel::Log, "text 3", ""},
        {"two values, warning", [](GameObject&) { Helper::LogWarning("text", 3); }, LogLevel::Warning,
         "text, 3", ""},
        {"four values", [](GameObject&) { Helper::LogError("a", 2.5f, true, 'c'); }, LogLevel::Error,
         "a, 2.5, True, c", ""},
        {"four values, plain", [](GameObject&) { Helper::Log(1, 2, 3, 4); }, LogLevel::Log, "1 2 3 4", ""},
        {"value and context", [](GameObject& c) { Helper::Log("text", c); }, LogLevel::Log, "text Cart", ""},
        {"value and context, warning", [](GameObject& c) { Helper::LogWarning("text", c); },
         LogLevel::Warning, "text", "Cart"},
        {"values and context", [](GameObject& c) { Helper::Log("lv", 2, &c); }, LogLevel::Log, "lv 2 Cart",
         ""},
        {"values and context, error", [](GameObject& c) { Helper::LogError("lv", 2, &c); }, LogLevel::Error,
         "lv, 2", "Cart"},
        {"empty values", [](GameObject&) { Helper::Log(std::optional<int>{}, nullptr, "end"); },
         LogLevel::Log, "  end", ""},
        {"null context", [none](GameObject&) { Helper::Log("text", none); }, LogLevel::Log, "text ", ""},
        {"null context, warning", [none](GameObject&) { Helper::LogWarning("text", none); },
         LogLevel::Warning, "text", ""},
    };
    for (const LogCase& c : cases) {
        // Capturing anew for each row ties the logged line to that row's call alone.
        Debug::StartCapture();
        c.call(cart);
        auto lines = Debug::StopCapture();
        // Stops the test here if nothing was logged, since the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].level, c.level) << c.what;
        // Empty values keep their separators: an empty optional and a nullptr before "end" give
        // two leading spaces, and a null object after "text" leaves one trailing space in a plain
        // log.
        EXPECT_EQ(lines[0].message, c.message) << c.what;
        EXPECT_EQ(lines[0].relatedObject, c.related) << c.what;
    }
}

// Numbers use just enough digits for their own type, so a third has eight digits as a float and
// sixteen as a double. Doubles stay plain at 1e14 and 0.0001 and take the exponent form at 1e15
// and 0.00001. For floats size alone does not decide: 1e7f becomes "1E+07" while the larger
// 16777216.0f is written out.
TEST(HelperLog, ValueTextsFollowTheUsualStringForms) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {text::Text(3), "3"},
        {text::Text(-42L), "-42"},
        {text::Text(2.5f), "2.5"},
        {text::Text(3.0f), "3"},
        {text::Text(0.1f), "0.1"},
        {text::Text(1.0f / 3.0f), "0.33333334"},
        {text::Text(1.0 / 3.0), "0.3333333333333333"},
        {text::Text(123.456f), "123.456"},
        {text::Text(16777216.0f), "16777216"},
        {text::Text(1e7f), "1E+07"},
        {text::Text(1e14), "100000000000000"},
        {text::Text(1e15), "1E+15"},
        {text::Text(0.0001), "0.0001"},
        {text::Text(0.00001), "1E-05"},
        {text::Text(-1.5), "-1.5"},
        {text::Text(std::numeric_limits<float>::max()), "3.4028235E+38"},
        {text::Text(std::nanf("")), "NaN"},
        {text::Text(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {text::Text(false), "False"},
        {text::Text(std::string("as is")), "as is"},
        {text::Text(static_cast<const char*>(nullptr)), ""},
        {text::Text(std::optional<float>(0.5f)), "0.5"},
        {text::Text(glm::vec3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)"},
    };
    // Rows need no label, as a mismatch prints both texts.
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(HelperInvokeAction, CallsAfterTheGameTimeDelayThenEndsAFrameLater) {
    World world;
    struct Host : Behaviour {};
    Host& host = GameObject::Create("group").AddComponent<Host>();
    // The callback holds these by reference, so they have to outlive every step in which the
    // routine can still call it.
    int called = 0, calledAtFrame = -1;
    RoutineHandle handle = host.StartCoroutine(Helper::InvokeAction(
        [&] {
            ++called;
            calledAtFrame = static_cast<int>(Time::frameCount());
        },
        2.5f));
    // Five seconds at scale 0 is twice the delay, so a countdown on unscaled time would have fired
    // by now.
    Time::SetTimeScale(0);
    world.StepFor(5, 1 / 60.f);  // a paused game does not count down
    EXPECT_EQ(called, 0);
    Time::SetTimeScale(1);
    // Counting from here leaves the paused frames out: 2.5 s at 60 steps a second makes the call
    // due on step 150.
    const long long resumedAt = Time::frameCount();
    // Three seconds are 180 steps, which leaves 30 after the call for the routine to end.
    world.StepFor(3, 1 / 60.f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(calledAtFrame - resumedAt, 150);
    EXPECT_FALSE(world.routines().IsRunning(handle));

    // No delay: the call comes on the next frame, and the routine ends on the one after.
    handle = host.StartCoroutine(Helper::InvokeAction([&] { ++called; }));
    world.Step(1 / 60.f);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(world.routines().IsRunning(handle));
    world.Step(1 / 60.f);
    EXPECT_FALSE(world.routines().IsRunning(handle));
}

TEST(HelperPause, DoesNothingWithoutADebugger) {
    // Has to come before the call, because a real break would halt the whole test run.
    if (text::DebuggerAttached()) GTEST_SKIP() << "a debugger would catch the break";
    Helper::Pause();
    SUCCEED();
}

}  // namespace
