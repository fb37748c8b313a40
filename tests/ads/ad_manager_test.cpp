// The ad manager: start-up of the package, the remote configuration and its derived values, impressions.
#include "ads/ad_manager.h"

#include "ads/ad_banner_mananger.h"
#include "ads/ad_interstitial_mananger.h"
#include "ads/ad_video_mananger.h"
#include "core/pref_keys.h"
#include "platform/debug_log.h"
#include "support/ad_world.h"

#include <gtest/gtest.h>

#include <variant>

using engine::AdFormat;

namespace {

// Runs the ad manager's start-up in a scripted world and checks what comes out of it: the order of
// backend calls, the values derived from the remote configuration, the log line of a failed fetch
// and the analytics events. Stored keys and the served response are set before Start, because
// start-up is what resets or reads them. The checks then read the calls, URLs, log lines and
// events that the world recorded.
TEST(ADManager, StartResetsTheRunKeysAndStartsThePackageThenPreloads) {
    AdWorld w;
    PrefKey::isRocketBoostPromptShown.Set(1);
    PrefKey::isAutoClickPromptShown.Set(1);
    PrefKey::HasAutoClick.Set(1);
    w.Start();
    EXPECT_EQ(PrefKey::isRocketBoostPromptShown.Get(), 0);
    EXPECT_EQ(PrefKey::isAutoClickPromptShown.Get(), 0);
    EXPECT_EQ(PrefKey::HasAutoClick.Get(), 0);
    // The range of five taken below needs at least five calls; stopping here keeps the iterator
    // inside the vector.
    ASSERT_GE(w.ads->calls.size(), 5u);
    std::vector<std::string> ops;
    for (auto& c : w.ads->calls) ops.push_back(c.op + ":" + c.unit);
    // Joining operation and unit lets one comparison check order and argument together. Calls
    // after the fifth are left open.
    EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 5),
              (std::vector<std::string>{"SetSdkKey:key", "SetVerboseLogging:off", "Initialize:", "Load:video",
                                        "CreateBanner:banner"}));
    EXPECT_TRUE(ADManager::IsRewardedVideoAvailable());
    EXPECT_EQ(ADManager::inst.get(), w.manager);
}

TEST(ADManager, WithTheDebugToolItOpensTheDebuggerAfterFiveSecondsAndPreloadsNothing) {
    AdWorld w;
    w.Start(/*showDebugTool=*/true);
    EXPECT_EQ(w.ads->Count("Load"), 0);
    EXPECT_EQ(w.ads->Count("CreateBanner"), 0);
    // The two waits bracket the five seconds: nothing at 4.8 s, opened by 5.2 s.
    w.RunFor(4.8f);
    EXPECT_EQ(w.ads->Count("ShowMediationDebugger"), 0);
    w.RunFor(0.4f);
    EXPECT_EQ(w.ads->Count("ShowMediationDebugger"), 1);
    // The first rewarded request loads on demand.
    bool result = false;
    w.manager->ShowVideo([&](bool ok) { result = ok; });
    // Counted before any step is run, so the load must be requested inside ShowVideo itself.
    EXPECT_EQ(w.ads->Count("Load", AdFormat::Rewarded), 1);
    w.Settle();
    EXPECT_TRUE(result);
}

// No network, a plain live document and an audit document with a Shark time.
TEST(ADManager, TheRemoteConfigurationDecidesTheDerivedValues) {
    struct Case {
        const char* body;  // nullptr: no network
        bool audit, armed;
        int interval, rateTime;
        // A float cannot hold 2147483647 and rounds it to 2147483648, hence the different "not
        // set" values of the int and float columns.
        float shark, dragon;
    };
    // The live document gives no rate time and gets 600. In audit mode the interval and rate time
    // are the int maximum, yet the Shark time of 300 is still taken over.
    const Case cases[] = {
        {nullptr, true, false, 2147483647, 2147483647, 2147483648.0f, 2147483648.0f},
        {R"({"inAudit": false, "videoShowInterval": 90})", false, true, 90, 600, 2147483648.0f,
         2147483648.0f},
        {R"({"inAudit": true, "showSharkTime": 300})", true, true, 2147483647, 2147483647, 300.0f,
         2147483648.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "no network");
        AdWorld w;
        if (c.body) w.ServeConfig(c.body);
        w.Start();
        EXPECT_EQ(ADManager::IsAudit(), c.audit);
        EXPECT_EQ(ADManager::videoShowInterval(), c.interval);
        EXPECT_EQ(ADManager::showRateTime(), c.rateTime);
        EXPECT_EQ(ADManager::showSharkTime(), c.shark);
        EXPECT_EQ(ADManager::showDragonTime(), c.dragon);
        ADInterstitialMananger& inter = *w.manager->_interstitialMananger;
        // Arming follows whether a document was read, not audit mode: the audit document arms the
        // timer too, with an interval of 2147483647 that play does not reach.
        EXPECT_EQ(inter.checkVideoShow, c.armed);
        if (c.armed) {
            EXPECT_EQ(inter.interstitialShowInterval, c.interval);
            EXPECT_EQ(inter.adUnitId, "inter");
        }
    }
}

TEST(ADManager, TheConfigurationIsFetchedOnceWithACacheBreakingQuery) {
    AdWorld w;
    w.ServeConfig("{}");
    w.Start();
    // Leaves time for a second fetch to turn up before the URLs are counted.
    w.RunFor(2);
    ASSERT_EQ(w.http->urls.size(), 1u);
    const std::string& url = w.http->urls[0];
    const std::string prefix = "http://config.test/config.json?j=";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. It must hold before substr cuts off the number.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const int n = std::stoi(url.substr(prefix.size()));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9999);
}

TEST(ADManager, AFailedFetchIsOneLogLineWithoutTheBodyAndLeavesAuditMode) {
    for (bool transportFails : {false, true}) {
        SCOPED_TRACE(transportFails ? "bad status" : "unparsable body");
        AdWorld w;
        // The body is not valid JSON and carries a word to search the log for. Both cases serve
        // it, so the bad status must not log it either.
        w.ServeConfig("[[[[secret body");
        if (transportFails) {
            w.http->response.result = engine::HttpResponse::Result::BadStatus;
            w.http->response.status = 500;
            w.http->response.error = "HTTP status 500";
        }
        // Capturing starts before Start because the fetch and its log line happen during start-up.
        engine::Debug::StartCapture();
        w.Start();
        const std::vector<engine::LogLine> lines = engine::Debug::StopCapture();
        std::vector<std::string> about;
        for (const auto& line : lines)
            if (line.message.find("config") != std::string::npos) about.push_back(line.message);
        ASSERT_EQ(about.size(), 1u);
        EXPECT_EQ(about[0].find("secret"), std::string::npos) << about[0];
        EXPECT_EQ(about[0].find('\n'), std::string::npos);
        // Without a configuration the manager stays in audit mode and the interstitial timer is
        // not armed.
        EXPECT_TRUE(ADManager::IsAudit());
        EXPECT_FALSE(w.manager->remoteGameConfig);
        EXPECT_FALSE(w.manager->_interstitialMananger->checkVideoShow);
    }
}

TEST(ADManager, EveryPaidImpressionIsAnAdImpressionEventWithItsSixParameters) {
    AdWorld w;
    w.Start();
    w.manager->ShowVideo(nullptr);
    w.Settle();
    ASSERT_EQ(w.analytics->events.size(), 1u);
    const auto& e = w.analytics->events[0];
    EXPECT_EQ(e.name, "ad_impression");
    std::vector<std::string> names;
    for (auto& p : e.parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    // std::get throws if the parameter holds another type, so this checks that the value is text
    // as well as what it says.
    auto text = [&](int i) { return std::get<std::string>(e.parameters[static_cast<std::size_t>(i)].value); };
    EXPECT_EQ(text(0), "house");
    EXPECT_EQ(text(1), "ScriptedNetwork");
    EXPECT_EQ(text(2), "video");
    EXPECT_EQ(text(3), "REWARDED");
    // The value is sent as a number, not as text like the other five.
    EXPECT_DOUBLE_EQ(std::get<double>(e.parameters[4].value), 0.015);
    EXPECT_EQ(text(5), "USD");
    // Impressions are also counted by format, under the same text as the event's ad_format.
    EXPECT_EQ(w.manager->impressions["REWARDED"], 1);
}

}  // namespace
