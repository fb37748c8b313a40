// Rate-us: shown once at the play-time threshold, whole seconds saved, and the review's store-page fallback.
#include "analytics/rate_us_manager.h"
#include "analytics/rate_us_view.h"
#include "core/pref_keys.h"
#include "platform/application.h"
#include "platform/review.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/ad_world.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace {

// Answers each step as told, at once.
class ScriptedReview : public engine::ReviewBackend {
public:
    // Both flags are set before the button is pressed. A failed request ends the flow before any
    // launch, so launches stays 0.
    bool requestFails = false;
    bool launchFails = false;
    int launches = 0;
    void RequestReviewFlow(std::shared_ptr<engine::ReviewRequest> request) override {
        if (requestFails)
            request->Finish("no review service");
        else
            request->Finish({}, engine::ReviewInfo{"ticket-1"});
    }
    void LaunchReviewFlow(const engine::ReviewInfo& info,
                          std::shared_ptr<engine::ReviewLaunch> launch) override {
        ++launches;
        // The ticket handed out by the request has to come back unchanged in the launch.
        EXPECT_EQ(info.ticket, "ticket-1");
        launchFails ? launch->Finish("launch failed") : launch->Finish({}, true);
    }
};

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto urls = std::make_unique<engine::RecordingUrlOpener>();
        // Taken before the opener is moved into Application, which then owns it; the pointer is
        // good until TearDown removes that backend.
        opened = &urls->opened;
        engine::Application::SetUrlBackend(std::move(urls));
        engine::Application::SetIdentifier("com.example.train");
    }
    void TearDown() override {
        engine::Application::SetUrlBackend(nullptr);
        engine::ReviewManager::SetBackend(nullptr);
        engine::Application::SetIdentifier("");
    }
    // The world must have been started first, since the instance is not there before that.
    RateUsManager& Manager() {
        EXPECT_TRUE(RateUsManager::inst);
        return *RateUsManager::inst;
    }
    // Inactive views count too: a dismissed one lingers for a second.
    int ViewObjects() {
        // Goes through the scene roots by name, which is how hidden views get counted. A root
        // already asked to be destroyed is left out.
        int n = 0;
        for (engine::Scene* scene : w.world.loadedScenes())
            for (const auto& root : scene->roots())
                n += root->name == "RateUsView" && !root->IsDestroyRequested();
        return n;
    }
    // Returns the first view that is active in the hierarchy. A dismissed view waiting for its
    // removal therefore gives nullptr, just as no view at all does.
    RateUsView* View() {
        for (RateUsView* view : w.world.FindObjectsOfType<RateUsView>())
            if (view->gameObject().activeInHierarchy()) return view;
        return nullptr;
    }
    // Invokes the click handler directly, without pointer input. A missing button fails the test
    // but returns only from this helper.
    void Press(const char* button) {
        engine::GameObject* b = w.world.Find(button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<engine::Button>()->onClick.Invoke();
    }

    GameWorld w;
    std::vector<std::string>* opened = nullptr;
};

}  // namespace

TEST_F(RateUsTest, ShowsTenSecondsIntoTheRunAfter590StoredThenNeverAgain) {
    PrefKey::totalPlayTime.Set(590);
    w.Start();
    Manager().ShowPlayTime = 600;
    // 590 stored plus 9.8 s is 599.8, just short of 600; the next 0.4 s takes it to 600.2 and the
    // view appears.
    w.RunFor(9.8f);
    EXPECT_EQ(View(), nullptr);
    w.RunFor(0.4f);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(PrefKey::IsRateShow.Get(), 1) << "marked as shown the moment it shows";
    ASSERT_NE(w.world.Find("RateButton"), nullptr);
    ASSERT_NE(w.world.Find("NotNowButton"), nullptr);

    Press("NotNowButton");
    EXPECT_EQ(View(), nullptr) << "hidden at once";
    EXPECT_TRUE(opened->empty());
    EXPECT_EQ(ViewObjects(), 1);
    w.RunFor(1.1f);
    EXPECT_EQ(ViewObjects(), 0) << "removed a second later";

    // The next run: far past the threshold, and the view stays away.
    GameWorld next;
    PrefKey::TutorialLv.Set(0);
    PrefKey::IsRateShow.Set(1);
    // 900 is past the threshold from the first frame, so only the IsRateShow mark can keep the
    // view away.
    PrefKey::totalPlayTime.Set(900);
    next.StartAndRestore();
    RateUsManager::inst->ShowPlayTime = 600;
    next.RunFor(2.0f);
    EXPECT_TRUE(next.world.FindObjectsOfType<RateUsView>().empty());
}

TEST_F(RateUsTest, AuditModeNeverShowsIt) {
    // The stored time is huge, so the view's absence cannot be put down to too little play.
    PrefKey::totalPlayTime.Set(100000);
    w.StartAndRestore();
    w.RunFor(1.0f);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(PrefKey::IsRateShow.Get(), 0);
}

TEST_F(RateUsTest, PlayTimeIsStoredInWholeSecondsAtPauseQuitAndEveryThirtySeconds) {
    w.StartAndRestore();
    Manager().totalPlayTime = 123.9f;
    w.world.SetApplicationPaused(true);
    // The fraction is cut off, not rounded: 123.9 is stored as 123.
    EXPECT_EQ(PrefKey::totalPlayTime.Get(), 123.0f);
    w.world.SetApplicationPaused(false);
    EXPECT_EQ(PrefKey::totalPlayTime.Get(), 123.0f) << "nothing is stored on resume";

    // A run that is killed keeps what the periodic save wrote.
    Manager().totalPlayTime = 0;
    Manager().SavePlayTime();
    // 29.5 s stops short of the periodic save, so the 0 written by hand is still stored. One more
    // second passes the 30 s mark and stores 30.
    w.RunFor(29.5f);
    EXPECT_EQ(PrefKey::totalPlayTime.Get(), 0.0f);
    w.RunFor(1.0f);
    EXPECT_EQ(PrefKey::totalPlayTime.Get(), 30.0f);
}

TEST_F(RateUsTest, RateRunsTheReviewAndFallsBackToTheStorePage) {
    struct Case {
        const char* name;
        bool requestFails, launchFails;
        int launches;
        bool storePage;
    };
    for (const Case& c :
         {Case{"request fails", true, false, 0, true}, Case{"launch fails", false, true, 1, true},
          Case{"review shown", false, false, 1, false}}) {
        auto review = std::make_unique<ScriptedReview>();
        review->requestFails = c.requestFails;
        review->launchFails = c.launchFails;
        ScriptedReview* backend = review.get();
        engine::ReviewManager::SetBackend(std::move(review));
        // The opener is shared by all cases, so an address opened by an earlier one must not count
        // here.
        opened->clear();

        // Only the first case starts the game; the later ones go on in the same world.
        if (!RateUsManager::inst) w.StartAndRestore();
        // Called directly, so the play-time threshold has no part in this test.
        Manager().ShowRateAppView();
        Press("RateButton");
        // The backend answers at once, but the manager gets three frames to go from the request to
        // the launch and its result.
        w.Step(3);
        EXPECT_EQ(backend->launches, c.launches) << c.name;
        // The review info is dropped whatever the outcome, so a used ticket is not kept for
        // another launch.
        EXPECT_FALSE(Manager()._playReviewInfo) << c.name;
        if (c.storePage)
            EXPECT_EQ(*opened, std::vector<std::string>{"market://details?id=com.example.train"}) << c.name;
        else
            EXPECT_TRUE(opened->empty()) << c.name;
        // Outlasts the second a dismissed view lingers, so the next Press finds the new view's
        // button.
        w.RunFor(1.1f);
    }
}

TEST(RateUsConfig, TheRemotePlayTimeReachesTheManagerOutOfAuditOnly) {
    for (const bool inAudit : {false, true}) {
        AdWorld ads;
        ads.ServeConfig(inAudit ? R"({"inAudit": true, "showRateTime": 45})"
                                : R"({"inAudit": false, "showRateTime": 45})");
        // Created before the start, so the manager already exists when the config arrives.
        auto& rateUs = engine::GameObject::Create("RateUsManager").AddComponent<RateUsManager>();
        ads.Start();
        ads.Settle();
        // In audit the threshold is the largest float, which play time does not reach in practice;
        // otherwise the served 45 applies.
        EXPECT_EQ(rateUs.ShowPlayTime, inAudit ? std::numeric_limits<float>::max() : 45.0f) << inAudit;
    }
}
