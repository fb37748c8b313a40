// ADBannerMananger: the banner at the bottom centre, created once and kept up.
#pragma once

#include "ads/ad_listening.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/routine.h"

#include <string>

// Keeps the state of a single banner between calls and package events. Show records the unit and
// either creates the banner or shows the one it has, while the load handlers finish the first
// showing or plan a retry. The creation flag is never reset, so one component creates at most one
// banner.
class ADBannerMananger : public engine::Behaviour {
public:
    std::string adUnitId;
    int retryAttempt = 0;

    void InitializeBannerAds();
    void Show(const std::string& unit);
    void Hide(const std::string& unit);
    bool isCreated() const { return _isCreated; }

protected:
    void OnDestroy() override;

private:
    void reloadShow();
    engine::Routine ReloadAfter(float seconds);

    void OnAdLoaded(std::string unit, engine::AdInfo info);
    void OnAdLoadFailed(std::string unit, engine::AdError error);
    void OnAdClicked(std::string unit, engine::AdInfo info);
    void OnAdRevenuePaid(std::string unit, engine::AdInfo info);
    void OnAdExpanded(std::string unit, engine::AdInfo info);
    void OnAdCollapsed(std::string unit, engine::AdInfo info);

    bool _isCreated = false;
    // True from the creation of the banner until its first load or the next Show, whichever comes
    // first.
    bool _shouldShow = false;
    ad_listening::Subscriptions _events;
};
