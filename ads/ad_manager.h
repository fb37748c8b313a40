// ADManager: the one way from the game to the ad package; fetches the remote configuration and turns it
// into the ad and prompt timings the other parts read.
#pragma once

#include "ads/ad_listening.h"
#include "ads/remote_game_config.h"
#include "platform/ads.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/routine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class ADVideoMananger;
class ADBannerMananger;
class ADInterstitialMananger;

class ADManager : public engine::Behaviour {
public:
    static inline engine::Ref<ADManager> inst;

    engine::Ref<ADVideoMananger> videoMananger;
    engine::Ref<ADBannerMananger> bannerMananger;
    engine::Ref<ADInterstitialMananger> _interstitialMananger;

    bool ShowDebugTool = false;
    bool DebugOutput = false;
    std::string SDKKey;
    std::string VideoADUnit;
    std::string BannerADUnit;
    std::string InterstitialADUnit;
    std::optional<RemoteGameConfig> remoteGameConfig;
    std::string configUrl;
    std::string adPlatform;  // the "ad_platform" of every impression event

    // Impressions paid, by ad format name ("REWARDED", "INTER", "BANNER", "MREC"): for the run's report.
    std::map<std::string, int> impressions;
    int rewardsGranted = 0;

    // `action` hears true when the reward is earned and false otherwise, once per request.
    void ShowVideo(std::function<void(bool)> action);
    void ShowInterstitial();
    void HideBanner();

    // Each read from the running instance; with none, as with no configuration.
    static bool IsRewardedVideoAvailable();
    static bool IsVideoShow();
    static bool IsAudit();
    static int videoShowInterval();
    static int SupporterShowInterval();
    static int showRateTime();
    static float showSharkTime();
    static float showDragonTime();
    static float ShowAutoClickTime();
    static bool IsOfflineEarningsOn();  // on until a configuration says otherwise

    void OnRemoteConfig(const engine::HttpResponse& response);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void loadRemoteGameConfig();
    void initADSdk();
    void OnSdkInitialized();
    void PreloadAd();
    engine::Routine OpenDebuggerLater();
    void OnAdRevenuePaidEvent(std::string adUnitId, engine::AdInfo impressionData);

    ad_listening::Subscriptions _events;
};
