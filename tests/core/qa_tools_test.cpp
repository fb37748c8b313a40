// QA and debug tools: the money button's grants while held, the time-scale cycle, the console's options
// (clearing starts the game as on a first run) and the debug drawings.
#include "analytics/rate_us_manager.h"
#include "core/debug_functions.h"
#include "core/debug_options.h"
#include "core/pref_keys.h"
#include "core/qa_money_button.h"
#include "core/qa_panel.h"
#include "core/qa_time_scale_button.h"
#include "platform/debug_console.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/first_scene.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the screen point for pointer input, so the tests press buttons as a player would instead
// of calling their handlers. The object must have a RectTransform.
glm::vec2 Centre(engine::GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->screenRect().center();
}

// Runs each test in a started game. Pointer state and time scale are global and outlive the game
// world, so TearDown restores both; the time-scale test, for one, ends at 1.5.
class QATest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        w.StartAndRestore();
        // Can be fetched only once the game has started. If it is missing, the fatal check in
        // SetUp keeps the test body from running.
        panel = QA::QAPanel::Instance();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
    }
    GameWorld w;
    QA::QAPanel* panel = nullptr;
};

}  // namespace

TEST_F(QATest, ButtonsStayHiddenUntilAskedFor) {
    EXPECT_FALSE(panel->QAMoneyButton->gameObject().activeSelf());
    EXPECT_FALSE(panel->QATimeScaleButton->gameObject().activeSelf());
    QA::QAButtons::InitQAButtons();
    EXPECT_TRUE(panel->QAMoneyButton->gameObject().activeSelf());
    EXPECT_TRUE(panel->QATimeScaleButton->gameObject().activeSelf());
}

// The first grant comes with the press and the second at 0.8 s, both 10000. After that the
// exponent p grows by 0.05 a grant, giving 10000 to the power 1.05, about 15848, then 1.1, about
// 25118. Releasing starts the sequence over, as the second hold opens with 10000 again.
TEST_F(QATest, MoneyButtonGrantsAtThePressThenFasterAndFasterWhileHeld) {
    QA::QAButtons::InitQAButtons();
    const glm::vec2 at = Centre(panel->QAMoneyButton->gameObject());
    // Each grant as the balance sees it, frame by frame.
    auto hold = [&](float seconds) {
        std::vector<long long> grants;
        float before = PrefKey::PlayerMoney.Get();
        engine::Input::PointerDown(at);
        // Adding a half rounds to the nearest frame, so a quotient just under a whole number does
        // not lose a step.
        for (int i = 0; i < static_cast<int>(seconds / GameWorld::kFrame + 0.5f); ++i) {
            w.Step();
            const float now = PrefKey::PlayerMoney.Get();
            // Only frames that change the balance are recorded. Equal grants in different frames
            // stay separate entries, while two within one frame would be added together.
            if (now != before) grants.push_back(std::llround(now - before));
            before = now;
        }
        // Two steps after the release give a late grant the chance to show up.
        engine::Input::PointerUp(at);
        w.Step(2);
        EXPECT_EQ(PrefKey::PlayerMoney.Get(), before) << "nothing after the release";
        return grants;
    };
    // Worked out in single precision and cut to a whole number, to match the whole amounts the
    // balance gains.
    const long long g105 = static_cast<long long>(std::pow(10000.0f, 1.05f));
    const long long g110 = static_cast<long long>(std::pow(10000.0f, 1.1f));
    EXPECT_EQ(hold(0.6f), (std::vector<long long>{10000})) << "released before 0.8 s";
    EXPECT_EQ(hold(1.55f), (std::vector<long long>{10000, 10000, g105, g110}));

    // Held long enough, p stops just past 1.5 and every grant from the twelfth on is the same.
    PrefKey::PlayerMoney.Set(0);
    // The balance was set to zero first because grants are read as differences of a float, which
    // holds every whole number exactly only up to 16777216.
    const std::vector<long long> long_ = hold(5.0f);
    // Held long enough, p (summed in single precision) stays just below 1.5 after ten steps, takes one more
    // and stops at about 1.55: the grants after that are all the same.
    ASSERT_GE(long_.size(), 14u);
    // Index 11 is the grant after ten steps of 0.05, since the first two both use p = 1. An exact
    // 1.5 would give 1000000; the summed p falls a little short of it, so the grant does too.
    EXPECT_LT(long_[11], 1000000);
    EXPECT_GT(long_[11], 999000);
    // One more step takes p to about 1.55, a grant of roughly 1584893. The bounds at 1.54 and 1.56
    // leave room for rounding in p.
    EXPECT_GT(long_[12], static_cast<long long>(std::pow(10000.0f, 1.54f)));
    EXPECT_LT(long_[12], static_cast<long long>(std::pow(10000.0f, 1.56f)));
    EXPECT_EQ(long_[13], long_[12]);
    EXPECT_EQ(long_.back(), long_[12]);
}

// Four taps are made on a cycle of three, so the last one proves that it wraps from 1 back to 1.5.
// The scales can be compared exactly, as 1, 1.5 and 2 have exact float forms.
TEST_F(QATest, TimeScaleButtonCyclesOneAndAHalfTwoOne) {
    QA::QAButtons::InitQAButtons();
    auto* button = panel->QATimeScaleButton.get();
    EXPECT_EQ(button->timeScaleTmp->text, "Time Scale x1");
    const std::pair<float, const char*> expected[] = {{1.5f, "Time Scale x1.5"},
                                                      {2.0f, "Time Scale x2"},
                                                      {1.0f, "Time Scale x1"},
                                                      {1.5f, "Time Scale x1.5"}};
    for (const auto& [scale, label] : expected) {
        // The tap goes in as pointer input, so it takes effect only when the following steps
        // process it.
        engine::Input::Tap(Centre(button->gameObject()));
        w.Step(2);
        EXPECT_EQ(engine::Time::timeScale(), scale);
        EXPECT_EQ(button->timeScaleTmp->text, label);
    }
}

TEST(DebugConsoleTest, OptionsAddMoneyAndShowTheRateViewEvenAfterItWasShown) {
    GameWorld w;
    w.StartAndRestore();
    Orvix::DebugSystems::DebugOptions::Register("FirstScene");
    const auto& options = engine::DebugConsole::options();
    // The options are used by index below, so their number and order matter here.
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].name, "Clear saved data");

    PrefKey::PlayerMoney.Set(5);
    options[1].action();
    // Floats of this size are 8 apart, so 5 plus 100000000 is held as 100000008. The literal
    // rounds the same way, which is why the comparison holds.
    EXPECT_EQ(PrefKey::PlayerMoney.Get(), 100000005.0f);

    // Marks the rate view as already shown, which the option has to override.
    PrefKey::IsRateShow.Set(1);
    options[2].action();
    w.Step();
    EXPECT_NE(w.world.Find("RateUsView"), nullptr);
}

TEST(DebugConsoleTest, ClearingSavedDataStartsTheGameAsOnAFirstRun) {
    // The whole run from the first scene, played a while; then the same from an empty store for comparison.
    auto play = [](bool clearFirst) {
        GameWorld w;
        // Scenes are loaded by name, so they must be registered before the first load and stay
        // available for the reload after clearing.
        RegisterScenes(w.world, GameWorld::ShippedData(), LoadSceneFlow(LOOPLINE_TEST_ASSETS));
        engine::PlayerPrefs::DeleteAll();
        w.world.LoadScene("FirstScene");
        if (clearFirst) {
            w.RunFor(40.0f);  // long enough for the periodic play-time saves
            // These three values differ from what a fresh game stores, so any that survived the
            // clearing could be told apart.
            PrefKey::PlayerMoney.Set(12345);
            PrefKey::TutorialLv.Set(0);
            PrefKey::CurrentCart.Set(0, 5);
            Orvix::DebugSystems::DebugOptions::ClearSavedData();
        }
        // Both runs play the same five seconds before the dump, so the same keys have had time to
        // be written.
        w.RunFor(5.0f);
        nlohmann::json dump = engine::PlayerPrefs::Dump();
        EXPECT_NE(CartManager::Instance(), nullptr) << "the game scene is loaded again";
        return dump;
    };
    const nlohmann::json fresh = play(false);
    const nlohmann::json cleared = play(true);
    std::vector<std::string> freshKeys, clearedKeys;
    // The JSON object lists its keys in sorted order, so the two vectors can be compared directly.
    for (const auto& [key, value] : fresh.items()) freshKeys.push_back(key);
    for (const auto& [key, value] : cleared.items()) clearedKeys.push_back(key);
    EXPECT_EQ(clearedKeys, freshKeys);
    EXPECT_EQ(cleared.value("PlayerMoney", 0.0), fresh.value("PlayerMoney", 0.0));
    EXPECT_EQ(cleared.value("TutorialLv", 1), 1);
    // The old session ran 40 s and the new one 5 s, so a limit of 10 tells them apart. The value
    // is stored as text, hence the conversion.
    EXPECT_LT(std::stod(cleared.value("GamePlayTime", std::string("0"))), 10.0)
        << "the old session's play time is not written back";
}

TEST(DebugFunctionsTest, CircleLinesAndButtonsAreWhereAsked) {
    GameWorld w;
    w.StartAndRestore();
    using Orvix::DebugSystems::DebugFunctions;
    engine::GameObject* circle =
        DebugFunctions::DebugDrawCircle({1, 2, 0}, 2, engine::Color(1, 0, 0, 1), 4, 0.5f);
    const auto& points = circle->GetComponent<engine::LineRenderer>()->points;
    // Four segments need five points, because the first is repeated to close the ring. It starts
    // at the top, (1, 2 + 2), and goes on through left, bottom and right.
    ASSERT_EQ(points.size(), 5u);
    const glm::vec3 expected[] = {{1, 4, 0}, {-1, 2, 0}, {1, 0, 0}, {3, 2, 0}, {1, 4, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(glm::length(points[i] - expected[i]), 0, 1e-4f) << i;

    engine::GameObject* lines = DebugFunctions::DebugDrawLines({10, 0, 0}, 2, {{0, 0, 0}, {1, 1, 0}});
    // Points are scaled and then moved to the origin given: (1, 1, 0) times 2 plus (10, 0, 0) is
    // (12, 2, 0).
    EXPECT_EQ(lines->GetComponent<engine::LineRenderer>()->points[1], glm::vec3(12, 2, 0));

    int clicks = 0;
    engine::GameObject* button = DebugFunctions::CreateDebugUIButton([&] { ++clicks; }, 2, "Skip");
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(60, -300));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(225, 80));
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(clicks, 1);

    // These references turn false once their object is destroyed, which the raw pointers could not
    // show.
    engine::Ref<engine::GameObject> drawn(circle), once(lines);
    w.Step();
    EXPECT_TRUE(once) << "drawn for at least a frame";
    w.RunFor(0.6f);
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(once);
}
