// Tutorial: the steps from a fresh store, the two delays, the counted presses and the overlay switching off.
#include "control/tutorial.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/upgrade_ui.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

namespace {

// The overlay switches its own object off when finished, so it is looked up among inactive objects too.
Tutorial* FindTutorial() {
    // Gives null when there is no UI manager, so the assertion in Start reports it instead of a
    // crash here.
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->gameObject().GetComponentInChildren<Tutorial>(true) : nullptr;
}

// Runs the tutorial inside a full game world, entering it at a chosen step through the stored
// TutorialLv. A test sets or deletes that key first and then calls Start, because the step to show
// is taken from the store as the game starts. From there it presses the screen or the real
// buttons, lets time pass, and checks which overlay parts are visible and what step has been
// stored. Stored 1 to 3 are the buy, tap and merge steps as they play out here, and 0 means
// finished.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }

    // A store without "TutorialLv" is a first run.
    void StartFresh() {
        engine::PlayerPrefs::DeleteKey("TutorialLv");
        Start();
    }
    void Start() {
        w.StartAndRestore();
        tutorial = FindTutorial();
        ASSERT_NE(tutorial, nullptr);
    }
    UpgradeUI& panel() { return *Orvix::UI::UIManager::Instance()->GetUpgradeUI(); }
    // Visibility includes the parents, so a hand inside a hidden panel counts as hidden. An unset
    // reference counts as hidden too, so a false result alone does not prove that the object
    // exists.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::Transform>& t) {
        return t && t->gameObject().activeInHierarchy();
    }
    static glm::vec2 Centre(const engine::Ref<engine::Button>& b) {
        return b->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    // Two frames let the tap go down and come up again. The default point lies on the open view,
    // away from the buttons that are pressed by their centre.
    void Press(glm::vec2 at = {540, 1200}) {
        engine::Input::Tap(at);
        w.Step(2);
    }

    GameWorld w;
    Tutorial* tutorial = nullptr;
};

}  // namespace

TEST_F(TutorialTest, FreshStoreShowsTheBuyStepWithTheVideoVariantsBlockedAndTheFirstCartFree) {
    StartFresh();
    BuyButton& buy = *panel().buyButton;
    IncomeButton& income = *panel().incomeButton;
    EXPECT_TRUE(Shown(tutorial->_tapToBuyPanel));
    EXPECT_TRUE(Shown(tutorial->buyBlackPanel));
    EXPECT_FALSE(Shown(tutorial->_earnFasterPanel));
    EXPECT_FALSE(Shown(tutorial->_mergePanel));
    EXPECT_TRUE(Shown(buy._rewardedDeactiveButton));
    EXPECT_TRUE(Shown(income.rewardedDeactiveButton));
    EXPECT_EQ(buy._price->text, "FREE");

    // The hand pulses: its scale leaves 1 and comes back, again and again.
    float largest = 1, smallestAfter = 2;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        const float s = tutorial->_buyHand->localScale().x;
        largest = std::max(largest, s);
        // The low point is recorded only once the scale has passed 1.15, so the starting value of
        // 1 cannot pass for the return. Its initial 2 lies above the whole pulse, so a hand that
        // never grows fails the check.
        if (largest > 1.15f) smallestAfter = std::min(smallestAfter, s);
    }
    EXPECT_NEAR(largest, 1.2f, 0.02f);
    EXPECT_LT(smallestAfter, 1.02f);

    // The darkened screen takes a tap on the view; the uncovered Add button takes its own.
    const float speed = w.carts().GetSpeed();
    Press();
    EXPECT_FLOAT_EQ(w.carts().GetSpeed(), speed);
    // One press ends the step: the free cart becomes the only cart, step 2 is stored, the video
    // variants are unblocked and the next panel opens.
    Press(Centre(buy.currencyButton));
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 2);
    EXPECT_EQ(w.carts().carts.size(), 1u);
    EXPECT_FALSE(Shown(tutorial->buyBlackPanel));
    EXPECT_FALSE(Shown(buy._rewardedDeactiveButton));
    EXPECT_FALSE(Shown(income.rewardedDeactiveButton));
    EXPECT_TRUE(Shown(tutorial->_earnFasterPanel));
}

TEST_F(TutorialTest, TapStepCountsPressesOnlyAfterItsHintAndMovesOnAtTheEleventh) {
    PrefKey::TutorialLv.Set(2);
    Start();
    EXPECT_TRUE(Shown(tutorial->_earnFasterPanel));
    EXPECT_FALSE(Shown(tutorial->_earnFasterHand)) << "the hint waits 3 s";
    for (int i = 0; i < 20; ++i) Press();  // well within the first 3 s: none of these count
    EXPECT_EQ(tutorial->clicked, 0);
    // The twenty presses took 40 frames, about 0.67 s, so this brings the step to about 3.67 s,
    // past the 3 s wait.
    w.RunFor(3.0f);
    EXPECT_TRUE(Shown(tutorial->_earnFasterHand));
    EXPECT_TRUE(Shown(tutorial->_earnFasterText));
    // Counting starts from 0 here, and ten presses must not be enough; the eleventh, made on a
    // button, moves the step on.
    for (int i = 0; i < 10; ++i) Press();
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 2);
    Press(Centre(panel().buyButton->currencyButton));  // presses on the UI count too
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 3);
    EXPECT_FALSE(Shown(tutorial->_earnFasterPanel));
    EXPECT_TRUE(Shown(tutorial->_mergePanel));
}

TEST_F(TutorialTest, MergeStepStartsWhenTheButtonAppearsAndFinishesFiveSecondsLater) {
    PrefKey::TutorialLv.Set(3);
    Start();
    EXPECT_FALSE(Shown(tutorial->_mergeHand));
    w.Train({0, 0, 0});
    // The train and the count for level 0 are both at three before CheckButtons runs, since it
    // decides from the current state whether a merge is offered.
    w.carts().currentCartCounts[0] = 3;
    panel().CheckButtons();
    w.Step();
    ASSERT_TRUE(tutorial->triggered) << "a possible merge shows the merge button, which starts the hint";
    EXPECT_TRUE(Shown(tutorial->_mergeHand));
    EXPECT_TRUE(Shown(tutorial->mergeBlackPanel));
    // With the single frame above this is about 4.92 s after the hint began, just short of five;
    // the next 0.2 s crosses the limit.
    w.RunFor(4.9f);
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 3);
    w.RunFor(0.2f);
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 0);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    EXPECT_FALSE(Shown(tutorial->mergeBlackPanel));
}

// Runs the same checks for each stored value that has no step to play.
class TutorialAtRest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialAtRest, FinishedOrUnknownStepShowsNothingAndStays) {
    const int lv = GetParam();
    PrefKey::TutorialLv.Set(lv);
    Start();
    // Finished switches the whole overlay object off, while an unknown step leaves it on with
    // nothing visible.
    EXPECT_EQ(tutorial->gameObject().activeSelf(), lv != 0);
    EXPECT_FALSE(Shown(tutorial->buyBlackPanel));
    EXPECT_FALSE(Shown(tutorial->_tapToBuyPanel));
    EXPECT_FALSE(Shown(tutorial->mergeBlackPanel));
    EXPECT_FALSE(Shown(panel().buyButton->_rewardedDeactiveButton));
    // Twelve presses exceed the eleven of the tap step and six seconds exceed both delays, so a
    // step running unseen would have changed the stored value.
    for (int i = 0; i < 12; ++i) Press();
    w.RunFor(6.0f);
    EXPECT_EQ(PrefKey::TutorialLv.Get(), lv);
}

// 0 is the finished state, and 7 lies beyond the three steps.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialAtRest, ::testing::Values(0, 7));
