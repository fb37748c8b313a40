// ScriptedAds: an ad backend whose fill, latency, failures and endings a test sets, raising its events
// from other threads as real packages do, without any timing luck.
#pragma once

#include "platform/ads.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ScriptedAds : public AdBackend {
public:
    struct Script {
        bool fill = true;                // loads succeed...
        int failNextLoads = 0;           // ...except this many next ones
        bool holdLoads = false;          // loads wait for ReleaseLoads(): latency under the test's control
        bool displayFails = false;       // showing a ready ad fails to display
        bool finishShows = true;         // a shown ad ends at once; otherwise the test calls Finish
        bool closeBeforeReward = false;  // a rewarded ad is closed without its reward
        bool rewardAfterClose = false;   // the reward comes just after the close
        bool otherThreads = true;        // each event is raised from a thread of its own (joined at once)
        double revenue = 0.015;
        std::string network = "ScriptedNetwork";
    };
    Script script;

    struct Call {
        std::string op;  // "SetSdkKey", "Initialize", "Load", "Show", "CreateBanner", "ShowBanner", ...
        AdFormat format = AdFormat::Rewarded;
        std::string unit;
    };
    std::vector<Call> calls;
    int Count(const std::string& op, AdFormat format) const;
    int Count(const std::string& op) const;

    // Completes the held loads in the order they were asked for; returns how many.
    int ReleaseLoads();
    // Ends the ad of `format` on screen: with the reward first (rewarded ads), or closed without it.
    void Finish(AdFormat format, bool rewarded = true);
    bool IsShowing(AdFormat format) const;

    void SetSdkKey(const std::string& key) override;
    void SetVerboseLogging(bool verbose) override;
    void Initialize() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

private:
    using Slot = std::pair<AdFormat, std::string>;
    void Emit(AdEventKind kind, AdFormat format, const std::string& unit);
    void CompleteLoad(const Slot& slot);

    std::set<Slot> _ready;
    std::vector<Slot> _held;
    std::set<Slot> _showing;
};

}  // namespace engine
