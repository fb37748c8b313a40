// ADVideoMananger: rewarded videos, and the one completion per request that the gateway relies on.
#pragma once

#include "ads/ad_listening.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/routine.h"

#include <cstdint>
#include <functional>
#include <string>

class ADVideoMananger : public engine::Behaviour {
public:
    std::string adUnitId;
    int retryAttempt = 0;
    std::function<void(bool)> completedAction;
    int videoShowInterval = 2147483647;
    float intervalTimer = 0;
    bool isVideoShowing = false;
    bool checkVideoShow = false;
    bool canShow = false;

    int requests = 0;  // Show calls from outside, for the run's report

    void InitializeRewardedAds();
    // `completedAction` later hears true when the reward is earned, false when the video could not be
    // loaded or shown or was closed before the reward: exactly once per request. A second Show before the
    // first has ended takes its place.
    void Show(const std::string& unit, std::function<void(bool)> action);
    void preloadAd(const std::string& unit);
    void LoadRewardedAd();
    bool IsVideoShow() const { return isVideoShowing; }
    void checkAutoVideoShow(int interval);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLoaded();
    // Ends the pending request, if any, with `rewarded`; the completion runs from the dispatcher.
    void EndRequest(bool rewarded);
    engine::Routine LoadAfter(float seconds);

    void OnAdLoaded(std::string unit, engine::AdInfo info);
    void OnAdLoadFailed(std::string unit, engine::AdError error);
    void OnAdDisplayed(std::string unit, engine::AdInfo info);
    void OnAdClicked(std::string unit, engine::AdInfo info);
    void OnAdRevenuePaid(std::string unit, engine::AdInfo info);
    void OnAdHidden(std::string unit, engine::AdInfo info);
    void OnAdDisplayFailed(std::string unit, engine::AdError error, engine::AdInfo info);
    void OnAdReceivedReward(std::string unit, engine::AdReward reward, engine::AdInfo info);

    std::uint64_t _request = 0;  // counts requests, so a late close cannot end a newer one
    ad_listening::Subscriptions _events;
};
