// The rewarded, interstitial and banner managers over the scripted backend: one completion per rewarded
// request, retries, the interval timer and the banner's single creation.
#include "ads/ad_banner_mananger.h"
#include "ads/ad_interstitial_mananger.h"
#include "ads/ad_manager.h"
#include "ads/ad_video_mananger.h"
#include "support/ad_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::AdFormat;

namespace {

// Every completion a request got, in order.
struct Results {
    // Holds one entry per call, so its size reveals a repeated completion and an empty list means
    // that none came.
    std::vector<bool> got;
    // The callback keeps a pointer to this object, so the Results must stay where it is for as
    // long as a completion may still arrive.
    std::function<void(bool)> Catch() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

// Game-clock times of every rewarded or interstitial load after `from`.
std::vector<double> LoadTimes(AdWorld& w, AdFormat format, float seconds) {
    std::vector<double> times;
    // Starting from the present count leaves out loads made before the call, such as a preload or
    // the load that has just failed.
    int seen = w.ads->Count("Load", format);
    for (float t = 0; t < seconds; t += AdWorld::kFrame) {
        w.Step();
        const int now = w.ads->Count("Load", format);
        // Loads made within one step all get that step's time, so the times are only as fine as a
        // frame; the tests compare them with a tolerance.
        for (; seen < now; ++seen) times.push_back(w.world.time().time);
    }
    return times;
}

TEST(ADVideoMananger, ARequestWithNothingLoadedShowsAsSoonAsTheLoadArrives) {
    AdWorld w;
    // Holds the preload back, so the request below finds no ad ready.
    w.ads->script.holdLoads = true;
    ADManager& m = w.Start();
    Results r;
    m.ShowVideo(r.Catch());
    w.Settle();
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Rewarded), 0);
    // The request stays marked as waiting, which lets the arriving load show the video without a
    // second ShowVideo call.
    EXPECT_TRUE(m.videoMananger->canShow);
    w.ads->script.holdLoads = false;
    w.ads->ReleaseLoads();
    w.Settle();
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Rewarded), 1);
    EXPECT_EQ(r.got, (std::vector<bool>{true}));
    EXPECT_EQ(m.rewardsGranted, 1);
}

TEST(ADVideoMananger, AFailedLoadEndsTheRequestOnceAndLoadsAgainTwoSecondsLater) {
    AdWorld w;
    ADManager& m = w.Start(/*showDebugTool=*/true);  // nothing preloaded
    w.ads->script.fill = false;
    Results r;
    m.ShowVideo(r.Catch());
    w.Settle();
    EXPECT_EQ(r.got, (std::vector<bool>{false}));
    // Taken after the failure was delivered, so LoadTimes sees only the retry and not the load
    // that failed.
    const double failedAt = w.world.time().time;
    const std::vector<double> loads = LoadTimes(w, AdFormat::Rewarded, 2.5f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NEAR(loads[0] - failedAt, 2, 0.05);
    // Together with the 2.5 s above this runs past the second retry, due about 2 + 4 = 6 s after
    // the failure, so a later failed load is covered too.
    w.RunFor(5);
    EXPECT_EQ(r.got.size(), 1u) << "the ended request hears nothing more";
}

TEST(ADVideoMananger, SevenFailedLoadsInARowAreRetriedAfter2To64Seconds) {
    AdWorld w;
    w.ads->script.fill = false;
    // Each load waits for ReleaseLoads, so the loop decides when it fails and can measure every
    // delay from that moment.
    w.ads->script.holdLoads = true;
    ADManager& m = w.Start();
    std::vector<double> times;
    double failedAt = 0;
    for (int i = 0; i < 7; ++i) {
        w.ads->ReleaseLoads();  // the one pending load fails
        w.Settle();
        failedAt = w.world.time().time;
        const int before = w.ads->Count("Load", AdFormat::Rewarded);
        while (w.ads->Count("Load", AdFormat::Rewarded) == before) w.Step();
        // Rounding to whole seconds absorbs the frame steps and the time spent settling.
        times.push_back(std::round(w.world.time().time - failedAt));
    }
    // The delay doubles with each failure and stops at 64: the sixth reaches 2^6 = 64, and the
    // seventh stays there instead of going to 128.
    EXPECT_EQ(times, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    w.ads->script.fill = true;
    w.ads->ReleaseLoads();
    w.Settle();
    // A successful load clears the count, so a later run of failures starts again from the
    // shortest delay.
    EXPECT_EQ(m.videoMananger->retryAttempt, 0);
}

TEST(ADVideoMananger, ASecondShowReplacesThePendingCompletion) {
    AdWorld w;
    w.ads->script.holdLoads = true;
    ADManager& m = w.Start();
    Results first, second;
    m.ShowVideo(first.Catch());
    m.ShowVideo(second.Catch());
    w.ads->script.holdLoads = false;
    w.ads->ReleaseLoads();
    w.Settle();
    // The replaced request hears nothing at all, not even false; only the latest completion is
    // kept.
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, (std::vector<bool>{true}));
}

// The mended fault: a video closed before its reward ends the request with false instead of leaving it open.
TEST(ADVideoMananger, EveryRequestEndsWithExactlyOneResult) {
    struct Case {
        const char* name;
        // The flags bend the scripted show one at a time. With all three off the reward comes
        // before the close.
        bool closeBeforeReward, rewardAfterClose, displayFails;
        bool expected;
    };
    const Case cases[] = {
        {"reward then close", false, false, false, true},
        {"close before the reward", true, false, false, false},
        {"reward just after the close", false, true, false, true},
        {"display fails", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        ADManager& m = w.Start();
        w.ads->script.closeBeforeReward = c.closeBeforeReward;
        w.ads->script.rewardAfterClose = c.rewardAfterClose;
        w.ads->script.displayFails = c.displayFails;
        Results r;
        m.ShowVideo(r.Catch());
        // Long enough for a late reward to be counted and for the next ad to load, which the
        // checks below rely on.
        w.RunFor(3);
        EXPECT_EQ(r.got, (std::vector<bool>{c.expected}));
        EXPECT_FALSE(m.videoMananger->isVideoShowing);
        EXPECT_FALSE(m.videoMananger->completedAction);
        // A new ad is loaded at once after the close or the display failure.
        EXPECT_TRUE(ADManager::IsRewardedVideoAvailable());
        // And the next request works as the first did.
        Results again;
        m.ShowVideo(again.Catch());
        w.RunFor(1);
        // Only the number of results is checked, because the script flags are still set and the
        // second request may rightly end with false.
        EXPECT_EQ(again.got.size(), 1u);
    }
}

TEST(ADVideoMananger, ARewardThatComesAfterTheCompletionRanDoesNotCount) {
    AdWorld w;
    ADManager& m = w.Start();
    // Keeps the video on screen until Finish is called, so the test controls when it closes.
    w.ads->script.finishShows = false;
    Results r;
    m.ShowVideo(r.Catch());
    w.Settle();
    ASSERT_TRUE(w.ads->IsShowing(AdFormat::Rewarded));
    w.ads->Finish(AdFormat::Rewarded, /*rewarded=*/false);
    // These steps let the completion run with false before the reward is posted. That is the
    // difference from the "reward just after the close" case, where the reward still counts.
    w.Step(3);
    EXPECT_EQ(r.got, (std::vector<bool>{false}));
    engine::AdEvent late =
        engine::MakeAdEvent(engine::AdEventKind::RewardReceived, AdFormat::Rewarded, "video");
    engine::Ads::Post(late);
    w.Step(3);
    EXPECT_EQ(r.got, (std::vector<bool>{false}));
    EXPECT_EQ(m.rewardsGranted, 0);
}

TEST(ADInterstitialMananger, ShowsOneInterstitialPerIntervalOfPlay) {
    AdWorld w;
    w.ServeConfig(R"({"inAudit": false, "videoShowInterval": 90})");
    w.Start();
    // The checks sit on both sides of each interval: 89.5 s is short of 90, 90.5 s is past it, and
    // 180.5 s is past the second one at 180.
    w.RunFor(89.5f);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 0);
    EXPECT_EQ(w.ads->Count("Load", AdFormat::Interstitial), 0) << "nothing loads before the first request";
    w.RunFor(1);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 1);
    w.RunFor(90);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 2);
}

TEST(ADInterstitialMananger, TheTimerHoldsItsValueWhileARewardedVideoIsOnScreen) {
    AdWorld w;
    w.ServeConfig(R"({"inAudit": false, "videoShowInterval": 90})");
    ADManager& m = w.Start();
    w.RunFor(30);
    ADInterstitialMananger& inter = *m._interstitialMananger;
    w.ads->script.finishShows = false;
    m.ShowVideo(nullptr);
    w.Settle();
    ASSERT_TRUE(ADManager::IsVideoShow());
    // About 30 here, the play time so far; the waits after the video are worked out from it.
    const float held = inter.intervalTimer;
    w.RunFor(120);
    // Compared exactly, since not even one frame may be added while the video shows. The 120 s
    // alone would have passed the 90 s interval.
    EXPECT_EQ(inter.intervalTimer, held);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 0);
    w.ads->Finish(AdFormat::Rewarded);
    w.Settle();
    // Brings the timer to about 89, one second short; the 1.5 s that follow carry it past 90.
    w.RunFor(90 - held - 1);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 0);
    w.RunFor(1.5f);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 1);
}

TEST(ADInterstitialMananger, AFailedLoadIsRetriedAndShownWhenARetrySucceeds) {
    AdWorld w;
    w.ServeConfig(R"({"inAudit": false, "videoShowInterval": 90})");
    w.ads->script.failNextLoads = 0;
    ADManager& m = w.Start();
    // Stops just before the request at 90 s, so that its load falls inside the window measured
    // below.
    w.RunFor(89.9f);
    w.ads->script.failNextLoads = 2;  // the request's load and the first retry fail
    // The request's load comes about 0.1 s into the window and the retries at about 2.1 s and 6.1
    // s, so 8 s holds all three and the show.
    const std::vector<double> loads = LoadTimes(w, AdFormat::Interstitial, 8);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_NEAR(loads[1] - loads[0], 2, 0.05);
    EXPECT_NEAR(loads[2] - loads[1], 4, 0.05);
    EXPECT_EQ(w.ads->Count("Show", AdFormat::Interstitial), 1);
    // The next interval counted from the request, not from the show.
    EXPECT_NEAR(m._interstitialMananger->intervalTimer, w.world.time().time - loads[0], 0.05);
}

TEST(ADBannerMananger, IsCreatedOnceAtTheBottomAndOnlyShownAfterwards) {
    AdWorld w;
    ADManager& m = w.Start();
    EXPECT_EQ(w.ads->Count("CreateBanner"), 1);
    EXPECT_EQ(w.ads->Count("ShowBanner"), 1) << "shown when its first load arrives";
    m.bannerMananger->Show("banner");
    m.bannerMananger->Show("banner");
    EXPECT_EQ(w.ads->Count("CreateBanner"), 1);
    // One show from the first load and one from each of the two calls above.
    EXPECT_EQ(w.ads->Count("ShowBanner"), 3);
    m.HideBanner();
    EXPECT_EQ(w.ads->Count("HideBanner"), 1);
}

TEST(ADBannerMananger, AFailedLoadShowsItAgainAfterTheRetryDelay) {
    AdWorld w;
    w.ads->script.fill = false;
    ADManager& m = w.Start();
    // Set only after the first load has failed during Start, so just that load is affected.
    w.ads->script.fill = true;
    EXPECT_EQ(w.ads->Count("ShowBanner"), 0);
    // 1.9 s is short of the 2 s delay of a first retry, and the further 0.2 s passes it.
    w.RunFor(1.9f);
    EXPECT_EQ(w.ads->Count("ShowBanner"), 0);
    w.RunFor(0.2f);
    EXPECT_EQ(w.ads->Count("ShowBanner"), 1);
    // The attempt is still counted once the banner has been shown, whereas the rewarded manager's
    // count is back at 0 after a successful load.
    EXPECT_EQ(m.bannerMananger->retryAttempt, 1);
}

}  // namespace
