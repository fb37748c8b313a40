// ADManager: start-up of the ads, the remote configuration and the impression events.
#include "ads/ad_manager.h"

#include "analytics/rate_us_manager.h"

#include "ads/ad_banner_mananger.h"
#include "ads/ad_interstitial_mananger.h"
#include "ads/ad_video_mananger.h"
#include "core/helper.h"
#include "core/pref_keys.h"
#include "platform/analytics.h"
#include "platform/debug_console.h"
#include "platform/world.h"

#include <random>

using engine::AdFormat;
using engine::Ads;

namespace {
// Starts the ads, fetches the remote configuration and offers static getters for the timings that
// depend on it. Start publishes this object as inst, begins the fetch, then adds the format
// managers and initializes the SDK, whose initialized event leads to the first rewarded load and
// the banner. An accepted configuration is stored first; the interstitial interval and the rate-us
// time are then set from it through the same getters. Until one is stored, the getters answer with
// fixed defaults, audit mode among them.
constexpr int kNever = 2147483647;
// INT_MAX has no exact float; the nearest is 2147483648. A configured time left at its default of
// 2147483647 therefore converts to this same value, and callers see no difference from having no
// configuration.
constexpr float kNeverFloat = 2147483648.0f;
// The configuration document is small; anything larger is not one.
constexpr std::size_t kConfigBodyCap = 64 * 1024;

// Null before Start has set inst and after OnDestroy has reset it, so each getter has to test the
// result.
ADManager* Running() {
    return ADManager::inst.get();
}
}  // namespace

void ADManager::Awake() {
    // The format managers live on this object and the interstitial timer runs here for the whole run.
    world().DontDestroyOnLoad(gameObject());
    // Package events reach the managers on this world's main thread.
    Ads::Connect(world().dispatcher().remote());
}

void ADManager::Start() {
    PrefKey::isRocketBoostPromptShown.Set(0);
    PrefKey::isAutoClickPromptShown.Set(0);
    PrefKey::HasAutoClick.Set(0);
    // Has to precede the fetch and the SDK start: OnRemoteConfig uses static getters that reach
    // the configuration through inst, not through this.
    inst = this;
    loadRemoteGameConfig();
    initADSdk();
}

void ADManager::OnDestroy() {
    _events.Clear();
    // Only the instance that is still published disconnects the package; one that another has
    // replaced leaves inst and the connection alone.
    if (inst.get() == this) {
        inst.reset();
        Ads::Disconnect();
    }
}

void ADManager::loadRemoteGameConfig() {
    if (configUrl.empty()) return;  // no configuration service: audit mode for the whole run
    std::random_device seed;
    std::uniform_int_distribution<int> draw(1, 9999);
    engine::HttpRequest request;
    // The random number makes the address differ between runs, so a cache keyed by the full
    // address is unlikely to answer with an old document. Since the query is appended with a
    // question mark, configUrl must not carry a query of its own.
    request.url = configUrl + "?j=" + std::to_string(draw(seed));
    request.maxBodyBytes = kConfigBodyCap;
    // The response can arrive after this component is gone; the reference then yields null and the
    // response is dropped.
    engine::Ref<ADManager> self(*this);
    engine::Http::Get(std::move(request), world().dispatcher().remote(),
                      [self](const engine::HttpResponse& response) {
                          if (ADManager* manager = self.get()) manager->OnRemoteConfig(response);
                      });
}

void ADManager::OnRemoteConfig(const engine::HttpResponse& response) {
    // Both failure paths leave remoteGameConfig as it was. After a failed first fetch it stays
    // empty, and the getters go on giving their defaults.
    if (!response.ok()) {
        Orvix::Utilities::Helper::LogWarning("Remote config fetch failed", configUrl,
                                             engine::HttpResultName(response.result), response.error);
        return;
    }
    std::string error, warnings;
    std::optional<RemoteGameConfig> config = ParseRemoteGameConfig(response.body, &error, &warnings);
    if (!config) {
        Orvix::Utilities::Helper::LogWarning("Remote config fetch failed", configUrl, error);
        return;
    }
    if (!warnings.empty()) Orvix::Utilities::Helper::LogWarning("Remote config", configUrl, warnings);
    // Stored before anything below, because videoShowInterval, IsAudit and showRateTime read this
    // member. Set later, they would still report audit mode and the interval would be armed with
    // kNever.
    remoteGameConfig = config;
    if (ADInterstitialMananger* interstitial = _interstitialMananger.get()) {
        // The timer shows whatever unit the manager holds, so the unit is set before the timer is
        // armed. With inAudit false and videoShowInterval 90 the interval is 90; with inAudit true
        // it is kNever.
        interstitial->adUnitId = InterstitialADUnit;
        interstitial->checkAutoInterstitialShow(videoShowInterval());
    }
    if (config->isTest) engine::DebugConsole::SetEnabled(true);
    // The rate-us manager also reads showRateTime() when it starts, in case it starts after this.
    if (!IsAudit())
        if (RateUsManager* rateUs = RateUsManager::inst.get())
            rateUs->ShowPlayTime = static_cast<float>(showRateTime());
}

void ADManager::initADSdk() {
    engine::GameObject& self = gameObject();
    // The three components exist before any package event is subscribed to, because
    // OnSdkInitialized reaches them through these references.
    videoMananger = &self.AddComponent<ADVideoMananger>();
    bannerMananger = &self.AddComponent<ADBannerMananger>();
    _interstitialMananger = &self.AddComponent<ADInterstitialMananger>();

    // Added before InitializeSdk, since the preload hangs on this event and a missed one would
    // leave the banner unshown.
    _events.Add(*this, Ads::OnSdkInitializedEvent(), &ADManager::OnSdkInitialized);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec})
        _events.Add(*this, Ads::Events(format).OnAdRevenuePaidEvent, &ADManager::OnAdRevenuePaidEvent);

    Ads::SetSdkKey(SDKKey);
    Ads::SetVerboseLogging(DebugOutput);
    Ads::InitializeSdk();

    videoMananger->InitializeRewardedAds();
    bannerMananger->InitializeBannerAds();
    _interstitialMananger->InitializeInterstitialAds();
}

void ADManager::OnSdkInitialized() {
    // With the debug tool on, PreloadAd is skipped: no banner is shown from here, and the first
    // rewarded request has to load its own ad.
    if (!ShowDebugTool) {
        PreloadAd();
        return;
    }
    world().dispatcher().Enqueue(engine::Ref<engine::Behaviour>(*this), OpenDebuggerLater());
}

engine::Routine ADManager::OpenDebuggerLater() {
    co_await engine::Wait(5);
    Ads::ShowMediationDebugger();
}

void ADManager::PreloadAd() {
    if (ADVideoMananger* video = videoMananger.get()) video->preloadAd(VideoADUnit);
    if (ADBannerMananger* banner = bannerMananger.get()) banner->Show(BannerADUnit);
}

void ADManager::OnAdRevenuePaidEvent(std::string, engine::AdInfo impressionData) {
    ++impressions[impressionData.format];
    engine::Analytics::LogEvent("ad_impression", {{"ad_platform", adPlatform},
                                                  {"ad_source", impressionData.networkName},
                                                  {"ad_unit_name", impressionData.adUnitIdentifier},
                                                  {"ad_format", impressionData.format},
                                                  {"value", impressionData.revenue},
                                                  {"currency", std::string("USD")}});
}

// Passes the request to the video manager and counts granted rewards on the way back. The wrapper
// handed over is never empty, so a reward is counted even when the caller gave no action.
void ADManager::ShowVideo(std::function<void(bool)> action) {
    ADVideoMananger* video = videoMananger.get();
    if (!video) {
        // Queued rather than called, so that the caller hears the answer after ShowVideo has
        // returned, as it does when a video manager exists.
        if (action) world().dispatcher().Enqueue([action] { action(false); });
        return;
    }
    engine::Ref<ADManager> self(*this);
    video->Show(VideoADUnit, [self, action](bool rewarded) {
        // The count needs this manager alive, but the action runs either way, so the caller still
        // gets its answer if the manager has been destroyed.
        if (rewarded)
            if (ADManager* manager = self.get()) ++manager->rewardsGranted;
        if (action) action(rewarded);
    });
}

void ADManager::ShowInterstitial() {
    if (ADInterstitialMananger* interstitial = _interstitialMananger.get())
        interstitial->Show(InterstitialADUnit);
}

void ADManager::HideBanner() {
    if (ADBannerMananger* banner = bannerMananger.get()) banner->Hide(BannerADUnit);
}

bool ADManager::IsRewardedVideoAvailable() {
    ADManager* m = Running();
    return m && Ads::IsReady(AdFormat::Rewarded, m->VideoADUnit);
}

// The interstitial timer asks this on every frame once armed; with no instance or no video manager
// the answer is false and the timer runs.
bool ADManager::IsVideoShow() {
    ADManager* m = Running();
    ADVideoMananger* video = m ? m->videoMananger.get() : nullptr;
    return video && video->IsVideoShow();
}

// A false result proves that both the instance and its configuration exist. videoShowInterval and
// showRateTime rely on that when they dereference them unchecked.
bool ADManager::IsAudit() {
    ADManager* m = Running();
    return !m || !m->remoteGameConfig || m->remoteGameConfig->inAudit;
}

int ADManager::videoShowInterval() {
    return IsAudit() ? kNever : Running()->remoteGameConfig->videoShowInterval;
}

// Unlike videoShowInterval, a missing configuration gives 120 here, the same as the field's
// default; only a configuration that says audit gives kNever.
int ADManager::SupporterShowInterval() {
    ADManager* m = Running();
    if (!m || !m->remoteGameConfig) return 120;
    return m->remoteGameConfig->inAudit ? kNever : m->remoteGameConfig->SupporterShowInterval;
}

int ADManager::showRateTime() {
    return IsAudit() ? kNever : Running()->remoteGameConfig->showRateTime;
}

// Audit mode is not consulted here, nor for the dragon and auto-click times: a configured value
// applies even while inAudit is true.
float ADManager::showSharkTime() {
    ADManager* m = Running();
    return m && m->remoteGameConfig ? static_cast<float>(m->remoteGameConfig->showSharkTime) : kNeverFloat;
}

float ADManager::showDragonTime() {
    ADManager* m = Running();
    return m && m->remoteGameConfig ? static_cast<float>(m->remoteGameConfig->showDragonTime) : kNeverFloat;
}

bool ADManager::IsOfflineEarningsOn() {
    ADManager* m = Running();
    return !m || !m->remoteGameConfig || m->remoteGameConfig->offlineEarnings;
}

float ADManager::ShowAutoClickTime() {
    ADManager* m = Running();
    return m && m->remoteGameConfig ? static_cast<float>(m->remoteGameConfig->showAutoClickTime)
                                    : kNeverFloat;
}
