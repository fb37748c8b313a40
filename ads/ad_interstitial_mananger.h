// ADInterstitialMananger: interstitials, shown on the remote interval of play.
#pragma once

#include "ads/ad_listening.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/routine.h"

#include <string>

class ADInterstitialMananger : public engine::Behaviour {
public:
    std::string adUnitId;
    int retryAttempt = 0;
    int interstitialShowInterval = 2147483647;
    float intervalTimer = 0;
    bool checkVideoShow = false;
    bool canShow = false;
    bool isShowing = false;

    int requests = 0;  // interstitials asked for, for the run's report

    void InitializeInterstitialAds();
    void Show(const std::string& unit);
    void LoadInterstitial();
    // Arms the interval timer: one interstitial every `interval` seconds of game time in which no video
    // is on screen.
    void checkAutoInterstitialShow(int interval);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLoaded();
    engine::Routine LoadAfter(float seconds);

    void OnAdLoaded(std::string unit, engine::AdInfo info);
    void OnAdLoadFailed(std::string unit, engine::AdError error);
    void OnAdDisplayed(std::string unit, engine::AdInfo info);
    void OnAdClicked(std::string unit, engine::AdInfo info);
    void OnAdHidden(std::string unit, engine::AdInfo info);
    void OnAdDisplayFailed(std::string unit, engine::AdError error, engine::AdInfo info);

    ad_listening::Subscriptions _events;
};
