// AdSettings: the ad and configuration service settings of the game, from assets/ads.json.
#pragma once

#include <string>

struct AdSettings {
    std::string configUrl;  // empty: no remote configuration, audit mode for the run
    std::string SDKKey;
    std::string VideoADUnit;
    std::string BannerADUnit;
    std::string InterstitialADUnit;
    bool ShowDebugTool = false;
    bool DebugOutput = false;
    std::string adPlatform;    // "ad_platform" of the impression events
    std::string inventoryUrl;  // the house ad network's inventory; empty: no fill
};
