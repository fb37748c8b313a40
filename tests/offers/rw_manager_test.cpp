// The rewarded gateway, the spinner gate of a rewarded button and the offer panel base.
#include "offers/rw_manager.h"

#include "offers/offer_prompt_base.h"
#include "offers/spinner_btn.h"
#include "platform/ui.h"
#include "support/ad_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AdFormat;

namespace {

// Collects what each listener hears as one string per result, so a test can compare count, order
// and key in a single vector. The callback keeps a pointer to this object, so it must stay at the
// same address while the gateway can still report.
struct Heard {
    std::vector<std::string> results;  // "key:S" or "key:F"
    void Listen(RWManager& rw, const std::string& who) {
        // Every result whose flag is false gets ":noflag" appended. The expected strings below
        // have no such suffix, so a match also proves that the flag was true.
        rw.OnRewardedAdResultCallback.Add([this, who](RWCallback r, std::string key, bool flag) {
            results.push_back(who + ":" + key + (r == RWCallback::Success ? ":S" : ":F") +
                              (flag ? "" : ":noflag"));
        });
    }
};

RWManager& MakeGateway() {
    return engine::GameObject::Create("RWManager").AddComponent<RWManager>();
}

TEST(RWManager, EveryListenerHearsEachResultOnceWithItsKey) {
    AdWorld w;
    w.Start();
    RWManager& rw = MakeGateway();
    Heard heard;
    heard.Listen(rw, "panel");
    heard.Listen(rw, "side");
    rw.ShowRewarded("prompt_rocket", false);
    w.RunFor(1);
    // The vector must match exactly, so a listener called twice, left out or called in another
    // order than it was added fails the test.
    EXPECT_EQ(heard.results, (std::vector<std::string>{"panel:prompt_rocket:S", "side:prompt_rocket:S"}));
}

TEST(RWManager, AVideoClosedBeforeItsRewardIsAFailForEveryListener) {
    AdWorld w;
    w.Start();
    // Set before the request, so the scripted video closes early and the result is F although a
    // video was shown.
    w.ads->script.closeBeforeReward = true;
    RWManager& rw = MakeGateway();
    Heard heard;
    heard.Listen(rw, "a");
    heard.Listen(rw, "b");
    rw.ShowRewarded("buy", false);
    w.RunFor(1);
    EXPECT_EQ(heard.results, (std::vector<std::string>{"a:buy:F", "b:buy:F"}));
}

TEST(RWManager, WithoutAnAdManagerARequestStillEndsInAFail) {
    AdWorld w;  // no ad manager started
    RWManager& rw = MakeGateway();
    Heard heard;
    heard.Listen(rw, "x");
    rw.ShowRewarded("income", false);
    EXPECT_TRUE(heard.results.empty()) << "results never arrive inside the request";
    // The empty check above comes before any frame has run. The failure may only arrive once
    // frames run, so callers can finish their own setup after ShowRewarded returns.
    w.Step(2);
    EXPECT_EQ(heard.results, (std::vector<std::string>{"x:income:F"}));
    EXPECT_FALSE(rw.IsRewardedVideoAvailable());
}

// A rewarded button with its spinner, as the game screen lays them out.
struct GatedButton {
    engine::Button* button;
    engine::GameObject* icon;
    engine::GameObject* spinnerObject;
    Orvix::Utilities::SpinnerBtn* spinner;
    static GatedButton Make() {
        engine::GameObject& b = engine::GameObject::Create("RewardedButton");
        b.AddComponent<engine::RectTransform>();
        b.AddComponent<engine::Image>();
        GatedButton g{&b.AddComponent<engine::Button>(),
                      &engine::GameObject::Create("VideoIcon", &b.transform()),
                      &engine::GameObject::Create("Spinner", &b.transform()), nullptr};
        // The spinner object is switched off before SpinnerBtn is added, so the component has its
        // button and icon by the time a test first activates it.
        g.spinnerObject->SetActive(false);
        g.spinner = &g.spinnerObject->AddComponent<Orvix::Utilities::SpinnerBtn>();
        g.spinner->targetBtn = g.button;
        g.spinner->adsIcon = g.icon;
        return g;
    }
};

TEST(SpinnerBtn, KeepsTheButtonOffAndSpinsUntilAVideoIsReady) {
    AdWorld w;
    // Loads are held before the ad manager starts, so no video can become ready before the spinner
    // is shown.
    w.ads->script.holdLoads = true;
    w.Start();
    MakeGateway();
    GatedButton g = GatedButton::Make();
    g.spinnerObject->SetActive(true);
    w.RunFor(1);
    EXPECT_FALSE(g.button->interactable());
    EXPECT_FALSE(g.icon->activeSelf());
    EXPECT_TRUE(g.spinnerObject->activeSelf());
    EXPECT_NE(g.spinnerObject->transform().localEulerAngles().z, 0.0f) << "it turns while it waits";
    w.ads->ReleaseLoads();
    w.Settle();
    // The wait of 0.25 s is just longer than the poll interval, so one poll is certain to fall
    // inside it.
    w.RunFor(0.25f);  // the next poll, 0.2 s of real time later
    EXPECT_TRUE(g.button->interactable());
    EXPECT_TRUE(g.icon->activeSelf());
    EXPECT_FALSE(g.spinnerObject->activeSelf());
}

TEST(SpinnerBtn, OverAReadyVideoItOpensTheButtonAndHidesInTheFrameItIsShown) {
    AdWorld w;
    w.Start();
    MakeGateway();
    ASSERT_TRUE(ADManager::IsRewardedVideoAvailable());
    GatedButton g = GatedButton::Make();
    // Turned off by hand so that the interactable button seen below can only be the spinner's
    // doing.
    g.button->SetInteractable(false);
    // No frame runs between this call and the checks, so the spinner has to decide during
    // activation itself and not at its first poll.
    g.spinnerObject->SetActive(true);
    EXPECT_TRUE(g.button->interactable());
    EXPECT_TRUE(g.icon->activeSelf());
    EXPECT_FALSE(g.spinnerObject->activeSelf());
    // Later frames must not bring the spinner back.
    w.Step(2);
    EXPECT_FALSE(g.spinnerObject->activeSelf());
}

// Counts calls and then forwards to the base, which runs the stored action. Without the
// forwarding, the accept actions would never reach the list of what ran.
struct Panel : OfferPromptBase {
    int accepts = 0;
    void Accept() override {
        ++accepts;
        OfferPromptBase::Accept();
    }
};

TEST(OfferPromptBase, ActionsChainReplaceAndStayStoredAndClicksGoThroughTheOverride) {
    engine::World world;
    engine::GameObject& root = engine::GameObject::Create("Prompt");
    engine::GameObject& panelObject = engine::GameObject::Create("Panel", &root.transform());
    engine::GameObject& overlay = engine::GameObject::Create("Overlay", &root.transform());
    engine::GameObject& accept = engine::GameObject::Create("Accept", &root.transform());
    engine::GameObject& refuse = engine::GameObject::Create("Refuse", &root.transform());
    auto& acceptButton = accept.AddComponent<engine::Button>();
    auto& refuseButton = refuse.AddComponent<engine::Button>();
    // The root stays inactive until the panel has all four references, so activation finds them
    // set and the buttons' clicks reach the panel.
    root.SetActive(false);
    auto& panel = root.AddComponent<Panel>();
    panel.promptPanel = &panelObject;
    panel.overlay = &overlay;
    panel.acceptButton = &acceptButton;
    panel.refuseButton = &refuseButton;
    root.SetActive(true);

    std::vector<std::string> ran;
    panel.OnAccept([&] { ran.push_back("first"); }).OnRefuse([&] { ran.push_back("refuse"); });
    // A second OnAccept replaces the first action instead of adding to it, so "first" must never
    // run.
    panel.OnAccept([&] { ran.push_back("second"); });
    acceptButton.onClick.Invoke();
    // The repeated click shows that the action stays stored after it has run once.
    acceptButton.onClick.Invoke();
    refuseButton.onClick.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "second", "refuse"}));
    // Two accept clicks give a count of two, so the button calls the virtual Accept and not the
    // base version directly.
    EXPECT_EQ(panel.accepts, 2);

    panel.ClosePanel();
    EXPECT_FALSE(panelObject.activeSelf());
    EXPECT_FALSE(overlay.activeSelf());
    panel.OpenPanel();
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_TRUE(overlay.activeSelf());
}

}  // namespace
