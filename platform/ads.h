// The ad package: rewarded, interstitial and banner ads by ad unit over a swappable backend. Backends may
// raise their events on any thread; listeners only ever hear them on the main thread, through the
// dispatcher the package is connected to.
#pragma once

#include "platform/dispatcher.h"
#include "platform/event.h"

#include <memory>
#include <string>

namespace engine {

enum class AdFormat { Rewarded, Interstitial, Banner, MRec };
// "REWARDED", "INTER", "BANNER", "MREC": the format names impression records carry.
const char* AdFormatName(AdFormat format);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // AdFormatName
    std::string networkName;  // the network whose creative filled the slot
    std::string creativeIdentifier;
    double revenue = 0;  // of this impression, in US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

enum class AdEventKind {
    SdkInitialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    RevenuePaid,
    Hidden,
    RewardReceived,
    Expanded,
    Collapsed
};

struct AdEvent {
    AdEventKind kind = AdEventKind::SdkInitialized;
    AdFormat format = AdFormat::Rewarded;
    std::string adUnitId;
    AdInfo info;
    AdError error;
    AdReward reward;
};

// An event of `kind` for `format` and `adUnitId`, its ad information filled with the unit and format.
AdEvent MakeAdEvent(AdEventKind kind, AdFormat format, const std::string& adUnitId);

// What a backend does. Operations are called on the main thread; events go out through Raise, from any
// thread.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void Initialize() = 0;
    // Rewarded and interstitial ads.
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
    // The banner: created once at a fixed place, then shown and hidden.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void ShowMediationDebugger() = 0;

protected:
    // Hands an event to the package; safe from any thread.
    static void Raise(AdEvent event);
};

// The default backend: initialises, never fills (every load fails), shows nothing.
class NoFillAds : public AdBackend {
public:
    void SetSdkKey(const std::string&) override {}
    void SetVerboseLogging(bool) override {}
    void Initialize() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat, const std::string&) override { return false; }
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition) override;
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void ShowMediationDebugger() override {}
};

// The main-thread events of one format.
struct AdFormatEvents {
    Event<std::string, AdInfo> OnAdLoadedEvent;
    Event<std::string, AdError> OnAdLoadFailedEvent;
    Event<std::string, AdInfo> OnAdDisplayedEvent;
    Event<std::string, AdError, AdInfo> OnAdDisplayFailedEvent;
    Event<std::string, AdInfo> OnAdClickedEvent;
    Event<std::string, AdInfo> OnAdRevenuePaidEvent;
    Event<std::string, AdInfo> OnAdHiddenEvent;
    Event<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;
    Event<std::string, AdInfo> OnAdExpandedEvent;
    Event<std::string, AdInfo> OnAdCollapsedEvent;
};

// The game's face of the package.
class Ads {
public:
    static AdBackend& Backend();  // a NoFillAds until another is installed
    // Replaces the backend (nullptr restores a NoFillAds); the old one is destroyed first.
    static void SetBackend(std::unique_ptr<AdBackend> backend);

    // Events travel to listeners through this dispatcher; while none is connected they are dropped.
    static void Connect(Dispatcher::Remote mainThread);
    static void Disconnect();

    static AdFormatEvents& Events(AdFormat format);
    static Event<>& OnSdkInitializedEvent();

    // Any thread: queue an event for the main thread.
    static void Post(AdEvent event);
    // Main thread: raise an event to its listeners now.
    static void Deliver(const AdEvent& event);

    static void SetSdkKey(const std::string& key) { Backend().SetSdkKey(key); }
    static void SetVerboseLogging(bool verbose) { Backend().SetVerboseLogging(verbose); }
    static void InitializeSdk() { Backend().Initialize(); }
    static void Load(AdFormat format, const std::string& unit) { Backend().Load(format, unit); }
    static bool IsReady(AdFormat format, const std::string& unit) { return Backend().IsReady(format, unit); }
    static void Show(AdFormat format, const std::string& unit) { Backend().Show(format, unit); }
    static void CreateBanner(const std::string& unit, BannerPosition position) {
        Backend().CreateBanner(unit, position);
    }
    static void ShowBanner(const std::string& unit) { Backend().ShowBanner(unit); }
    static void HideBanner(const std::string& unit) { Backend().HideBanner(unit); }
    static void ShowMediationDebugger() { Backend().ShowMediationDebugger(); }
};

}  // namespace engine
