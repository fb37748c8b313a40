// ADInterstitialMananger: the interval timer and the interstitial's load, retry and show.
#include "ads/ad_interstitial_mananger.h"

#include "ads/ad_manager.h"
#include "platform/time.h"

using engine::AdFormat;
using engine::Ads;

// Shows interstitials on request and on a timer of play time. Show marks a request with canShow
// and tries at once; if no ad is ready it starts a load, and OnAdLoaded completes the request.
// Update feeds the same path each time the armed interval runs out. isShowing links the two sides:
// it is set just before an ad is shown, cleared by the hidden and failure events, and holds the
// timer still in between.
void ADInterstitialMananger::InitializeInterstitialAds() {
    engine::AdFormatEvents& on = Ads::Events(AdFormat::Interstitial);
    _events.Add(*this, on.OnAdLoadedEvent, &ADInterstitialMananger::OnAdLoaded);
    _events.Add(*this, on.OnAdLoadFailedEvent, &ADInterstitialMananger::OnAdLoadFailed);
    _events.Add(*this, on.OnAdDisplayedEvent, &ADInterstitialMananger::OnAdDisplayed);
    _events.Add(*this, on.OnAdClickedEvent, &ADInterstitialMananger::OnAdClicked);
    _events.Add(*this, on.OnAdHiddenEvent, &ADInterstitialMananger::OnAdHidden);
    _events.Add(*this, on.OnAdDisplayFailedEvent, &ADInterstitialMananger::OnAdDisplayFailed);
}

void ADInterstitialMananger::OnDestroy() {
    _events.Clear();
}

void ADInterstitialMananger::Show(const std::string& unit) {
    ++requests;
    adUnitId = unit;
    canShow = true;
    ShowLoaded();
}

void ADInterstitialMananger::ShowLoaded() {
    if (Ads::IsReady(AdFormat::Interstitial, adUnitId)) {
        // Set before the package is called, so that a hidden or display-failed event clears it
        // afterwards and cannot be overwritten here.
        isShowing = true;
        Ads::Show(AdFormat::Interstitial, adUnitId);
        canShow = false;
    } else {
        // canShow stays true on this branch; that is how OnAdLoaded knows that the ad is still
        // wanted.
        LoadInterstitial();
    }
}

void ADInterstitialMananger::LoadInterstitial() {
    Ads::Load(AdFormat::Interstitial, adUnitId);
}

void ADInterstitialMananger::checkAutoInterstitialShow(int interval) {
    checkVideoShow = true;
    interstitialShowInterval = interval;
}

engine::Routine ADInterstitialMananger::LoadAfter(float seconds) {
    co_await engine::Wait(seconds);
    LoadInterstitial();
}

void ADInterstitialMananger::OnAdLoaded(std::string unit, engine::AdInfo) {
    const bool wanted = canShow;
    retryAttempt = 0;
    if (wanted) {
        adUnitId = unit;
        ShowLoaded();
    }
}

// canShow is left alone, so a request outlives the failure and is shown when a retried load
// succeeds.
void ADInterstitialMananger::OnAdLoadFailed(std::string, engine::AdError) {
    ++retryAttempt;
    StartCoroutine(LoadAfter(ad_listening::RetryDelay(retryAttempt)));
    isShowing = false;
}

void ADInterstitialMananger::OnAdDisplayFailed(std::string, engine::AdError, engine::AdInfo) {
    isShowing = false;
}

void ADInterstitialMananger::OnAdHidden(std::string, engine::AdInfo) {
    isShowing = false;
}

void ADInterstitialMananger::OnAdDisplayed(std::string, engine::AdInfo) {}
void ADInterstitialMananger::OnAdClicked(std::string, engine::AdInfo) {}

void ADInterstitialMananger::Update() {
    // The timer pauses, and keeps its value, while a rewarded video or an interstitial is on
    // screen.
    if (!checkVideoShow || ADManager::IsVideoShow() || isShowing) return;
    const float interval = static_cast<float>(interstitialShowInterval);
    // An interval of zero or less stops here on every frame, so it shows nothing rather than an ad
    // per frame.
    if (intervalTimer >= interval) return;
    intervalTimer += engine::Time::deltaTime();
    if (intervalTimer >= interval) {
        Show(adUnitId);
        // The overshoot is dropped: with an interval of 30, a timer at 29.99 plus a frame of 0.02
        // shows the ad and restarts from 0, not 0.01.
        intervalTimer = 0;
    }
}
