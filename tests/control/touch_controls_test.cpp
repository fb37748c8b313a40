// Touch speed control: the tap ramp, the decay, the boosted limits, the hint and taps over the UI.
#include "control/touch_controls.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/upgrade_ui.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

namespace {
// Plays taps into a full game world and reads the resulting train speed. SetUp gives the current
// rail the limits 2 and 10, has TouchControls take them over, waits out the speed that this adds
// and leaves a one-level train at its resting speed of 2. Each test then alternates taps with
// stretches of idle frames, so the expected speeds depend on the exact time between releases.
// Input is global and is reset on both sides of a test.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        w.StartAndRestore();
        w.Train({0});
        touch = TouchControls::Instance();
        RailProperties& p = w.rails().GetCurrentRail()->properties;
        p.minSpeed = 2;
        p.maxSpeed = 10;
        // The rail's new limits reach the controls through this call, so it has to come after both
        // assignments.
        touch->SetSpeedLimits();
        w.RunFor(2.0f);  // let the tap of SetSpeedLimits decay
        w.carts().SetSpeed(2);
    }
    void TearDown() override { engine::Input::Reset(); }

    // A tap on the open 3D view; it counts on the frame of the release.
    void TapView() {
        engine::Input::Tap(glm::vec2(540, 1200));
        w.Step(2);
    }
    float speed() { return w.carts().GetSpeed(); }

    GameWorld w;
    TouchControls* touch = nullptr;
};
}  // namespace

TEST_F(TouchTest, QuickTapsGrowTheStepThenTheSpeedDecaysToRest) {
    TapView();
    EXPECT_FLOAT_EQ(speed(), 2.5f);
    w.Step(4);  // 0.1 s between the releases
    TapView();
    // Close taps add 0.5 more each time: 2 + 0.5 = 2.5, then + 1 = 3.5, then + 1.5 = 5.
    EXPECT_FLOAT_EQ(speed(), 3.5f);
    w.Step(4);
    TapView();
    EXPECT_FLOAT_EQ(speed(), 5.0f);
    w.RunFor(0.45f);
    EXPECT_FLOAT_EQ(speed(), 5.0f) << "no decay within half a second of the last tap";
    w.RunFor(0.2f);
    EXPECT_LT(speed(), 5.0f);
    w.RunFor(1.0f);
    EXPECT_FLOAT_EQ(speed(), 2.0f);
}

TEST_F(TouchTest, PauseResetsTheStepAndTheCapHolds) {
    TapView();
    w.RunFor(0.4f);
    // The 0.4 s gap restarts the step but is shorter than the half second before decay, so 2.5 is
    // still there and 0.5 makes it 3.
    TapView();
    EXPECT_FLOAT_EQ(speed(), 3.0f) << "a pause longer than 0.3 s starts the steps again";
    // Even the smallest step of 0.5 would give 10.3 from here, so the result of exactly 10 comes
    // from the cap.
    w.carts().SetSpeed(9.8f);
    TapView();
    EXPECT_FLOAT_EQ(speed(), 10.0f);
}

TEST_F(TouchTest, BoostsPinBothLimits) {
    PrefKey::hasRocket.Set(1);
    touch->SetSpeedLimits();
    // The boost is a share of the range on top of the minimum: 2 plus a part of 10 - 2 = 8.
    const float rocket = 2 + 8 * w.data.rocketSpeed.RocketSpeedPercent;
    EXPECT_FLOAT_EQ(touch->GetMinSpeed(), rocket);
    EXPECT_FLOAT_EQ(touch->GetMaxSpeed(), rocket);
    PrefKey::hasRocket.Set(0);

    w.carts().ApplyAutoClick();
    EXPECT_EQ(PrefKey::HasAutoClick.Get(), 1);
    EXPECT_FLOAT_EQ(touch->GetMinSpeed(), 10.0f);
    // With the minimum raised to 10, two idle seconds have nothing to decay to and the tap after
    // them has no room to add.
    w.RunFor(2.0f);
    EXPECT_FLOAT_EQ(speed(), 10.0f);
    TapView();
    EXPECT_FLOAT_EQ(speed(), 10.0f);

    PrefKey::HasAutoClick.Set(0);
    // Clearing the key is followed by a new reading of the limits; the speed then needs idle time
    // to fall from 10 to 2.
    touch->SetSpeedLimits();
    EXPECT_FLOAT_EQ(touch->GetMinSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(touch->GetMaxSpeed(), 10.0f);
    w.RunFor(2.0f);
    EXPECT_FLOAT_EQ(speed(), 2.0f);
}

TEST_F(TouchTest, SceneHintShowsAfterTenIdleSecondsAndATapHidesIt) {
    ASSERT_TRUE(touch->tipObj) << "the game scene gives the controls their hint";
    engine::GameObject& tip = *touch->tipObj;
    EXPECT_FALSE(tip.activeInHierarchy());
    w.RunFor(10.5f);
    EXPECT_TRUE(tip.activeInHierarchy());
    TapView();
    EXPECT_FALSE(tip.activeInHierarchy());
}

TEST_F(TouchTest, TapOverTheUIIsLeftToTheUIAndTheHintStays) {
    engine::GameObject& tip = engine::GameObject::Create("Tip");
    // A hint object of the test's own replaces the scene's, starting hidden, so what is seen later
    // is the work of the controls.
    touch->tipObj = &tip;
    tip.SetActive(false);
    w.RunFor(10.5f);
    ASSERT_TRUE(tip.activeSelf()) << "the hint shows after ten seconds without a tap";

    auto* buy = Orvix::UI::UIManager::Instance()->GetUpgradeUI()->buyButton.get();
    const glm::vec2 at = buy->rewardedButton->GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::Tap(at);
    w.Step(2);
    EXPECT_FLOAT_EQ(speed(), 2.0f);
    EXPECT_TRUE(tip.activeSelf());

    // The same tap on the open view still works, so the unchanged speed above is due to the button
    // under the tap.
    TapView();
    EXPECT_FLOAT_EQ(speed(), 2.5f);
    EXPECT_FALSE(tip.activeSelf());
}
