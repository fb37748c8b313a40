// The four offers, their side buttons and the rewarded flags, driven through the gateway, the ad manager
// and a scripted ad package: when each panel opens, what a video grants, and what a click does meanwhile.
#include "ads/ad_manager.h"
#include "control/touch_controls.h"
#include "core/active_after_time.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "offers/auto_click_button.h"
#include "offers/auto_click_prompt.h"
#include "offers/auto_click_prompt_controller.h"
#include "offers/epic_gate_prompt.h"
#include "offers/epic_gate_prompt_controller.h"
#include "offers/low_tier_prompt.h"
#include "offers/low_tier_prompt_controller.h"
#include "offers/mini_low_tier_button.h"
#include "offers/mini_rocket_boost_button.h"
#include "offers/rocket_boost_prompt.h"
#include "offers/rocket_boost_prompt_controller.h"
#include "offers/rw_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scripted_ads.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"
#include "train/flag_rewarded.h"
#include "train/rail.h"
#include "train/rail_manager.h"
#include "train/rocket.h"
#include "train/specail_flag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::AdFormat;

namespace {

// Pins the rocket's numbers on top of the shipped data, so the lengths the tests expect don't move
// when the game is rebalanced. The 5 second prompt delay is also the wait that the timing tests
// count with.
GameData OfferData() {
    GameData data = GameWorld::ShippedData();
    data.rocketSpeed.MinRocketWorkTime = 10;
    data.rocketSpeed.RocketWorkTimeIncrease = 2.5f;
    data.rocketSpeed.MaxRocketWorkTime = 20;
    data.rocketSpeed.RocketPromptDelayTime = 5;
    return data;
}

// The game scene on a scripted ad package, with the ad manager and the gateway made before the scene, as
// the first scene makes them; every video ends with its reward unless a test says otherwise.
class OfferWorld {
public:
    // Unlike a world that starts at once, this one leaves the scene to Start(), so a test can
    // write prefs such as rocketCount first and have the scene come up with them. `w` is built
    // before the body runs, so the manager and the gateway are created in an existing world.
    explicit OfferWorld(int railIndex = 0) : w(OfferData()) {
        auto backend = std::make_unique<engine::ScriptedAds>();
        ads = backend.get();
        engine::Ads::SetBackend(std::move(backend));
        auto sound = std::make_unique<engine::NullAudioBackend>();
        // Kept so Clicks() can read the played clips after the backend has been handed over.
        audio = sound.get();
        engine::Audio::SetBackend(std::move(sound));
        auto& manager = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
        manager.VideoADUnit = "video";
        manager.BannerADUnit = "banner";
        manager.InterstitialADUnit = "inter";
        engine::GameObject::Create("RWManager").AddComponent<RWManager>();
        PrefKey::RailIndex.Set(railIndex);
    }
    // Both backends are global, so both are taken out before the world's members are destroyed and
    // before the next test installs its own.
    ~OfferWorld() {
        engine::Ads::SetBackend(nullptr);
        engine::Audio::SetBackend(nullptr);
    }
    // Saves the train as a count per level and lets the scene restore it: {1, 1, 1, 0} stores
    // three carts of level 1 and one of level 0. The order of the list is therefore lost, and
    // repeated levels add up.
    void Start(const std::vector<int>& train = {}) {
        for (int lv : train) PrefKey::CurrentCart.Set(lv, PrefKey::CurrentCart.Get(lv) + 1);
        w.StartAndRestore();
        w.RunFor(0.5f);  // the preload arrives and the spinners open their buttons
    }
    void Tap(engine::Button* button) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a null button still run. The same holds in Accept() and MergeFirst().
        ASSERT_NE(button, nullptr);
        engine::Input::Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
        w.Step(2);
    }
    // Needs the panel to be open already. The half second covers the video, which by default ends
    // with its reward, the grant and the closing of the panel.
    void Accept(OfferPromptBase* panel) {
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->promptPanel->activeSelf()) << "the panel is open";
        Tap(panel->acceptButton.get());
        w.RunFor(0.5f);
    }
    // Counts all clicks since the backend was installed, so tests compare a value from before an
    // action with one from after it.
    int Clicks() const {
        const auto played = audio->PlayedClips();
        return static_cast<int>(std::count(played.begin(), played.end(), "click"));
    }
    // A panel that doesn't exist counts as closed.
    bool Open(OfferPromptBase* panel) const { return panel && panel->promptPanel->activeSelf(); }

    Orvix::UI::UIManager& hub() { return *Orvix::UI::UIManager::Instance(); }

    GameWorld w;
    engine::ScriptedAds* ads = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace

TEST(RocketOffer, PanelShowsTheNextBoostsLength) {
    // The length is 10 + 2.5 * count, capped at 20 and cut to whole seconds: count 1 gives 12.5
    // and shows 12, count 3 gives 17.5 and shows 17, count 4 reaches 20 exactly, and count 9 would
    // be 32.5 but stays at 20.
    const struct { int count, seconds; } cases[] = {{0, 10}, {1, 12}, {3, 17}, {4, 20}, {9, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        OfferWorld f;
        PrefKey::rocketCount.Set(c.count);
        f.Start();
        RocketBoostPromptController::Instance()->DisplayPrompt();
        EXPECT_EQ(RocketBoostPromptController::Instance()->DurationText, c.seconds);
        auto* params = f.hub().rocketBoostPrompt->GetComponent<engine::LocalizationParams>();
        EXPECT_EQ(params->GetParameterValue("DurationText"), std::to_string(c.seconds));
        EXPECT_EQ(f.hub().miniRocketBoostButton->RocketTime, c.seconds);
    }
}

TEST(RocketOffer, AcceptedPanelAttachesTheRocketAndTheSideButtonCountsItDown) {
    OfferWorld f;
    f.Start({0, 0});
    // Together with the half second in Start() this passes the 5 second prompt delay.
    f.w.RunFor(5.0f);
    RocketBoostPrompt* panel = f.hub().rocketBoostPrompt.get();
    ASSERT_TRUE(f.Open(panel)) << "shown once the first delay has run";
    EXPECT_EQ(PrefKey::isRocketBoostPromptShown.Get(), 1);
    f.Accept(panel);
    EXPECT_FALSE(f.Open(panel));
    EXPECT_EQ(PrefKey::hasRocket.Get(), 1);
    EXPECT_EQ(PrefKey::rocketCount.Get(), 1);
    MiniRocketBoostButton& side = *f.hub().miniRocketBoostButton;
    EXPECT_FLOAT_EQ(side.transform().localScale().x, 1) << "slid in";
    EXPECT_TRUE(side.timer->activeSelf());
    EXPECT_EQ(side._timeText->text, "For 10 Sec");
    // Accept() already ran half a second, so about 4.5 of the 10 seconds are gone after this. The
    // 5.5 left read as "5s", cut to whole seconds, and fill 0.55 of the bar.
    f.w.RunFor(4.0f);
    EXPECT_EQ(side.counterText->text, "5s");
    EXPECT_NEAR(side.timerFillBar->fillAmount(), 0.55f, 0.03f);

    // One rocket at a time: a click now is ignored without even a sound.
    const int shows = f.ads->Count("Show", AdFormat::Rewarded);
    const int clicks = f.Clicks();
    f.Tap(side.button.get());
    f.w.RunFor(0.5f);
    EXPECT_EQ(f.Clicks(), clicks);
    EXPECT_EQ(f.ads->Count("Show", AdFormat::Rewarded), shows);

    f.w.RunFor(6.5f);  // the boost and its shrink are over
    EXPECT_FALSE(side.timer->activeSelf());
    // One boost has been taken, so the length is 10 + 2.5 = 12.5, cut to 12.
    EXPECT_EQ(side.RocketTime, 12) << "the next boost is longer";
    f.Tap(side.button.get());
    f.w.RunFor(0.5f);
    EXPECT_EQ(f.Clicks(), clicks + 1);
    EXPECT_EQ(PrefKey::hasRocket.Get(), 1) << "the side button grants a second boost";
    EXPECT_EQ(PrefKey::rocketCount.Get(), 2);
}

TEST(RocketOffer, RefusingStillSlidesTheSideButtonIn) {
    OfferWorld f;
    f.Start({0});
    RocketBoostPromptController::Instance()->DisplayPrompt();
    MiniRocketBoostButton& side = *f.hub().miniRocketBoostButton;
    // The side button is hidden by its scale here, not by being inactive, so the scale is what
    // shows whether it has slid in.
    EXPECT_EQ(side.transform().localScale().x, 0) << "not before the panel closes";
    f.Tap(f.hub().rocketBoostPrompt->refuseButton.get());
    f.w.RunFor(0.5f);
    EXPECT_FALSE(f.Open(f.hub().rocketBoostPrompt.get()));
    EXPECT_FLOAT_EQ(side.transform().localScale().x, 1);
    // No video was asked for, so the controller must not be left registered after a refusal.
    EXPECT_FALSE(RocketBoostPromptController::Instance()->registered());
}

TEST(Offers, AMergeRunningWhenTheWaitEndsPutsThePanelOffByAnotherWait) {
    struct Case {
        const char* name;
        // Has to match the offer's real wait, since all the times below are worked out from it.
        // The rocket's 5 comes from OfferData().
        float delay;
        std::function<OfferPromptBase*(Orvix::UI::UIManager&)> panel;
    };
    const Case cases[] = {
        {"rocket", 5, [](Orvix::UI::UIManager& h) -> OfferPromptBase* { return h.rocketBoostPrompt.get(); }},
        {"auto-click", 140,
         [](Orvix::UI::UIManager& h) -> OfferPromptBase* { return h.AutoClickPrompt.get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferWorld f;
        f.Start({0});  // about 1.5 s into the scene
        // Only the flag is set; no carts are merging. For the rocket it holds from about 1.5 s to
        // 6.5 s, across the end of the first wait at 5 s. The next wait then ends at 10 s: the
        // check at 8.5 s finds the panel closed and the one at 10.5 s finds it open. Auto-click
        // works the same way with checks at 278.5 s and 280.5 s around 280 s.
        f.w.carts().merging = true;
        f.w.RunFor(c.delay);
        f.w.carts().merging = false;
        EXPECT_FALSE(f.Open(c.panel(f.hub())));
        f.w.RunFor(c.delay - 3.0f);
        EXPECT_FALSE(f.Open(c.panel(f.hub())));
        f.w.RunFor(2.0f);
        EXPECT_TRUE(f.Open(c.panel(f.hub()))) << "one full wait later";
    }
}

TEST(AutoClickOffer, SideButtonBoostEndsWithItsCountdownAndIgnoresClicksMeanwhile) {
    OfferWorld f;
    f.Start({0});
    AutoClickButton& side = *f.hub().AutoClickButton;
    // The side button can be used although its panel has not been opened in this scene.
    ASSERT_TRUE(side.button->interactable());
    f.Tap(side.button.get());
    f.w.RunFor(0.5f);
    ASSERT_EQ(PrefKey::HasAutoClick.Get(), 1);
    EXPECT_EQ(PrefKey::autoCount.Get(), 1);
    EXPECT_TRUE(side.timer->activeSelf()) << "the countdown shows for a boost taken here";
    EXPECT_TRUE(f.hub().AutoHandAniGO->activeSelf());
    const RailProperties p = f.w.rails().GetCurrentRail()->properties;
    // While the boost runs, the minimum speed is raised to the rail's maximum; once it ends the
    // rail's own minimum has to come back, which the end of this test checks.
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMinSpeed(), p.maxSpeed);

    const int clicks = f.Clicks();
    const int shows = f.ads->Count("Show", AdFormat::Rewarded);
    f.Tap(side.button.get());
    // Checked right after the tap: an ignored click must be silent as well as start no video.
    EXPECT_EQ(f.Clicks(), clicks);
    EXPECT_EQ(f.ads->Count("Show", AdFormat::Rewarded), shows);

    // The panel's wait ends while it runs: no panel in this scene, and nothing recorded.
    AutoClickPromptController::Instance()->DisplayPrompt();
    EXPECT_FALSE(f.Open(f.hub().AutoClickPrompt.get()));
    // If the pref were written here, the offer would count as shown without the player ever having
    // seen it.
    EXPECT_EQ(PrefKey::isAutoClickPromptShown.Get(), 0);

    // With the half second above, this ends about 10.1 s after the tap, just past the end of the
    // boost. A boost that ran noticeably too long would fail the checks that follow.
    f.w.RunFor(9.6f);
    EXPECT_EQ(PrefKey::HasAutoClick.Get(), 0);
    EXPECT_FALSE(f.hub().AutoHandAniGO->activeSelf());
    EXPECT_FALSE(side.timer->activeSelf());
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMinSpeed(), p.minSpeed);
    EXPECT_EQ(side.RocketTime, 12);
}

namespace {
// Merges the head triple of `level` carts (the train must hold them) and waits for the merge to finish.
void MergeFirst(OfferWorld& f) {
    // Checked first so that a train without three equal carts fails here, not later as a panel
    // that never opened. The wait after MergeCar() lets the merged cart arrive, which is what
    // brings up the low tier offer.
    ASSERT_TRUE(f.w.carts().CheckHasMerge());
    f.w.carts().MergeCar();
    f.w.RunFor(1.2f);
}
}  // namespace

TEST(LowTierOffer, PanelAndSideButtonEachGiveOneCartThenTheOfferIsUsedUp) {
    OfferWorld f;
    // The merge turns this into {2, 0}. Reaching level 2 opens an offer for a cart one level
    // lower, level 1.
    f.Start({1, 1, 1, 0});
    MergeFirst(f);
    LowTierPrompt* panel = f.hub().lowTierPrompt.get();
    ASSERT_TRUE(f.Open(panel));
    // Levels count from 0 in code and from 1 on screen, while the pictures start at level 1. A
    // level 1 cart therefore reads "LEVEL 2" and uses picture 0.
    EXPECT_EQ(panel->_cartText->text, "LEVEL 2");
    EXPECT_TRUE(panel->_cartImages[0]->activeSelf());
    EXPECT_FALSE(panel->_cartImages[1]->activeSelf());
    // Offered twice while open (a second level reached): one video still grants one cart.
    LowTierPromptController::Instance()->DisplayPrompt(1);
    // The second offer must not add a second grant: {2, 0} becomes {2, 1, 0} and not {2, 1, 1, 0}.
    // The new cart goes in by level, behind the higher one.
    f.Accept(panel);
    EXPECT_EQ(f.w.TrainLevels(), (std::vector<int>{2, 1, 0}));
    MiniLowTierButton& side = *f.hub().miniLowTierButton;
    ASSERT_TRUE(side.gameObject().activeSelf()) << "the same gift stays on offer";
    EXPECT_EQ(LowTierPromptController::Instance()->_miniCartLvText->text, "LV 2");
    f.Tap(side.button.get());
    f.w.RunFor(0.5f);
    // The side button gives one more cart of the same level and then hides, so one merge is worth
    // two gifts at most.
    EXPECT_EQ(f.w.TrainLevels(), (std::vector<int>{2, 1, 1, 0}));
    EXPECT_FALSE(side.gameObject().activeSelf());
    EXPECT_EQ(PrefKey::isLowTierPromptShown.Get(), 0);
}

TEST(LowTierOffer, NoCartOfTheLevelAboveLeftGivesNothingButTheSideButtonStillComes) {
    OfferWorld f;
    f.Start({1, 1, 1});
    MergeFirst(f);
    // Emptied directly while the panel is still open, so the video succeeds but the gift has no
    // level 2 cart to go with. The train must stay empty, yet the side button has to appear as
    // after any other closing of the panel.
    f.w.carts().carts.clear();  // the level-2 cart is gone by the time the video ends
    f.Accept(f.hub().lowTierPrompt.get());
    EXPECT_TRUE(f.w.TrainLevels().empty());
    EXPECT_TRUE(f.hub().miniLowTierButton->gameObject().activeSelf());
}

TEST(LowTierOffer, ANewerOfferReplacesTheSideButtonsAndComesBackWithItsLevel) {
    OfferWorld f;
    f.Start({0});
    auto& offer = *LowTierPromptController::Instance();
    // Calls the controller directly, so no merge is needed to reach a level. Refusing is enough to
    // bring up the side button with this level.
    offer.DisplayPrompt(1);
    f.Tap(f.hub().lowTierPrompt->refuseButton.get());
    MiniLowTierButton& side = *f.hub().miniLowTierButton;
    ASSERT_TRUE(side.gameObject().activeSelf());
    // The side button still stands for level 1 at this point. It has to go while the new panel is
    // open, or it would offer a different cart from the panel.
    offer.DisplayPrompt(3);
    EXPECT_FALSE(side.gameObject().activeSelf()) << "hidden at once";
    EXPECT_EQ(f.hub().lowTierPrompt->_cartText->text, "LEVEL 4");
    f.Tap(f.hub().lowTierPrompt->refuseButton.get());
    EXPECT_TRUE(side.gameObject().activeSelf());
    EXPECT_EQ(offer._miniCartLvText->text, "LV 4");
    // Level 3 uses picture 2, as the pictures start at level 1, while its text reads "LV 4".
    EXPECT_TRUE(f.hub().lowTierPrompt->_miniCartImages[2]->activeSelf());
}

TEST(EpicGateOffer, TwoVideosUnlockBothSharkGatesAndTheButtonHides) {
    OfferWorld f(3);  // a rail with two Shark gates
    f.Start({0});
    UpgradeUI& upgrades = *f.hub().GetUpgradeUI();
    // Marks the button as already revealed, so the test doesn't have to play through the time it
    // normally waits. The step below lets the scene act on the pref.
    engine::PlayerPrefs::SetInt(upgrades.shakeAfterTime->ActiveKey, 1);  // shown in an earlier run
    f.w.Step();
    ASSERT_TRUE(upgrades.ShakeButton->activeSelf());
    // Each video unlocks a single gate. After the first one a gate is still locked, so the button
    // has to stay and open the panel a second time.
    for (int video = 0; video < 2; ++video) {
        f.Tap(upgrades.ShakeButton->GetComponent<engine::Button>());
        EPICGatePrompt* panel = f.hub().epicGatePromt.get();
        ASSERT_TRUE(f.Open(panel));
        // The panel has an icon for each kind of gate, and only the one of the gate on offer may
        // be visible.
        EXPECT_TRUE(panel->promptPanel->transform().Find("SharkIcon")->gameObject().activeSelf());
        EXPECT_FALSE(panel->promptPanel->transform().Find("DragonIcon")->gameObject().activeSelf());
        f.w.Step();
        EXPECT_TRUE(panel->refuseButton->gameObject().activeSelf()) << "no configuration: no wait";
        f.Accept(panel);
        EXPECT_FALSE(f.Open(panel));
    }
    // Goes over the gates themselves, so two videos spent on the same gate would show up here.
    for (auto& gate : f.w.rails()._specailFlags) EXPECT_TRUE(gate->GetFlagIDToWatched()) << gate->FlagID;
    f.w.Step();
    EXPECT_FALSE(upgrades.ShakeButton->activeSelf()) << "no locked Shark gate remains";
}

TEST(RewardedFlag, OnlyItsOwnSuccessfulResultUnlocksIt) {
    OfferWorld f(2);  // rail 2 has flag 3
    f.Start({0});
    f.w.RunFor(1.5f);  // popped in
    FlagRewarded& flag = *f.w.rails().GetCurrentRail()->rewardedFlags.at(0);
    ASSERT_EQ(flag.RewardKey(), "flag3");
    // This video ends with its reward, but under the key "flag1". The flag under test has key
    // "flag3" and must ignore a result that isn't its own, or one video would unlock several
    // flags.
    RWManager::Instance()->ShowRewarded("flag1", false);  // another flag's video
    f.w.RunFor(0.5f);
    f.ads->script.closeBeforeReward = true;
    f.Tap(flag.rewardedButton.get());  // its own video, closed early: a failure
    f.w.RunFor(0.5f);
    // Covers both attempts so far: another flag's success and this flag's own failure. The failure
    // must also clear rwClicked, because the same button is tapped again below.
    EXPECT_EQ(PrefKey::WatchedFlag.Get(3), 0);
    EXPECT_FALSE(flag.rwClicked);
    f.ads->script.closeBeforeReward = false;
    // A tap on its button is a tap on the interface, not on the train.
    const float speed = f.w.carts().GetSpeed();
    f.Tap(flag.rewardedButton.get());
    f.w.RunFor(1.2f);
    EXPECT_EQ(PrefKey::WatchedFlag.Get(3), 1);
    // The small margin only allows for float rounding; a tap that also reached the train would
    // have sped it up.
    EXPECT_LE(f.w.carts().GetSpeed(), speed + 1e-4f);
    // Unlocking swaps the models and removes the button, so the same flag can't be paid for twice.
    EXPECT_TRUE(flag.afterRewardedModel->activeSelf());
    EXPECT_FALSE(flag.beforeRewardedModel->activeSelf());
    EXPECT_FALSE(flag.rewardedButton->gameObject().activeSelf());
}
