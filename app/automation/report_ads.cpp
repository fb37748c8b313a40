// The ads' section of the headless report: the configuration in force, ads asked for, paid impressions by
// format and rewards earned.
#include "ads/ad_interstitial_mananger.h"
#include "ads/ad_manager.h"
#include "ads/ad_video_mananger.h"
#include "app/automation/report.h"

namespace {

void AdsSection(nlohmann::json& report, engine::World&) {
    ADManager* ads = ADManager::inst.get();
    nlohmann::json section;
    section["configArrived"] = ads && ads->remoteGameConfig.has_value();
    section["audit"] = ADManager::IsAudit();
    section["videoShowInterval"] = ADManager::videoShowInterval();
    ADVideoMananger* video = ads ? ads->videoMananger.get() : nullptr;
    ADInterstitialMananger* inter = ads ? ads->_interstitialMananger.get() : nullptr;
    section["requests"] = {{"rewarded", video ? video->requests : 0},
                           {"interstitial", inter ? inter->requests : 0}};
    nlohmann::json impressions = {{"REWARDED", 0}, {"INTER", 0}, {"BANNER", 0}};
    if (ads)
        for (const auto& [format, count] : ads->impressions) impressions[format] = count;
    section["impressions"] = std::move(impressions);
    section["rewardsGranted"] = ads ? ads->rewardsGranted : 0;
    report["ads"] = std::move(section);
}

const bool registered = (AddReportSection(AdsSection), true);

}  // namespace
