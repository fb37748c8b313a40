// ADVideoMananger: rewarded requests from Show to their one completion.
#include "ads/ad_video_mananger.h"

#include "platform/dispatcher.h"
#include "platform/time.h"
#include "platform/world.h"

using engine::AdFormat;
using engine::Ads;

// Carries a rewarded request from Show to a single true or false answer. Show stores the action
// and either shows a ready ad or loads one, in which case OnAdLoaded shows it. The reward, close
// and failure events all end in EndRequest, which takes the stored action away before queueing it,
// so whichever comes first decides the answer. The close and failure handlers also start or
// schedule the next load, to have an ad ready for a later request.
void ADVideoMananger::InitializeRewardedAds() {
    engine::AdFormatEvents& on = Ads::Events(AdFormat::Rewarded);
    _events.Add(*this, on.OnAdLoadedEvent, &ADVideoMananger::OnAdLoaded);
    _events.Add(*this, on.OnAdLoadFailedEvent, &ADVideoMananger::OnAdLoadFailed);
    _events.Add(*this, on.OnAdDisplayedEvent, &ADVideoMananger::OnAdDisplayed);
    _events.Add(*this, on.OnAdClickedEvent, &ADVideoMananger::OnAdClicked);
    _events.Add(*this, on.OnAdRevenuePaidEvent, &ADVideoMananger::OnAdRevenuePaid);
    _events.Add(*this, on.OnAdHiddenEvent, &ADVideoMananger::OnAdHidden);
    _events.Add(*this, on.OnAdDisplayFailedEvent, &ADVideoMananger::OnAdDisplayFailed);
    _events.Add(*this, on.OnAdReceivedRewardEvent, &ADVideoMananger::OnAdReceivedReward);
}

void ADVideoMananger::OnDestroy() {
    _events.Clear();
}

void ADVideoMananger::Show(const std::string& unit, std::function<void(bool)> action) {
    ++requests;
    // Gives each request its own number, which the delayed check in OnAdHidden compares.
    ++_request;
    adUnitId = unit;
    // Replaces an action that is still pending; the earlier one is dropped without being called.
    completedAction = std::move(action);
    canShow = true;
    ShowLoaded();
}

void ADVideoMananger::ShowLoaded() {
    if (Ads::IsReady(AdFormat::Rewarded, adUnitId)) {
        isVideoShowing = true;
        Ads::Show(AdFormat::Rewarded, adUnitId);
        canShow = false;
    } else {
        // canShow stays true here, so the request waits for OnAdLoaded or is ended by
        // OnAdLoadFailed.
        LoadRewardedAd();
    }
}

void ADVideoMananger::preloadAd(const std::string& unit) {
    adUnitId = unit;
    LoadRewardedAd();
}

void ADVideoMananger::LoadRewardedAd() {
    Ads::Load(AdFormat::Rewarded, adUnitId);
}

void ADVideoMananger::checkAutoVideoShow(int interval) {
    videoShowInterval = interval;
    checkVideoShow = true;
}

engine::Routine ADVideoMananger::LoadAfter(float seconds) {
    co_await engine::Wait(seconds);
    LoadRewardedAd();
}

void ADVideoMananger::EndRequest(bool rewarded) {
    // An empty action means that the request has already been answered or never had a listener, so
    // a second event for it does nothing.
    if (!completedAction) return;
    std::function<void(bool)> done = std::move(completedAction);
    completedAction = nullptr;
    // Run from the dispatcher, after the event handler has finished. The member is already empty
    // by then, so an action that calls Show again stores its new action without losing it.
    world().dispatcher().Enqueue([done = std::move(done), rewarded] { done(rewarded); });
}

void ADVideoMananger::OnAdLoaded(std::string unit, engine::AdInfo) {
    if (canShow) {
        adUnitId = unit;
        ShowLoaded();
    }
    retryAttempt = 0;
}

void ADVideoMananger::OnAdLoadFailed(std::string, engine::AdError) {
    isVideoShowing = false;
    // The caller is told false below, so the retried load must only refill the stock; with canShow
    // still true it would open a video for a request that has ended.
    canShow = false;
    ++retryAttempt;
    StartCoroutine(LoadAfter(ad_listening::RetryDelay(retryAttempt)));
    EndRequest(false);
}

void ADVideoMananger::OnAdDisplayFailed(std::string, engine::AdError, engine::AdInfo) {
    isVideoShowing = false;
    LoadRewardedAd();
    EndRequest(false);
}

void ADVideoMananger::OnAdReceivedReward(std::string, engine::AdReward, engine::AdInfo) {
    EndRequest(true);
}

void ADVideoMananger::OnAdHidden(std::string, engine::AdInfo) {
    isVideoShowing = false;
    LoadRewardedAd();
    if (!completedAction) return;
    // Closed before the reward: the request still ends, with false. A reward the package reports just
    // after the close (it is already queued behind this event) still wins, so the check waits one drain.
    const std::uint64_t request = _request;
    engine::Ref<ADVideoMananger> self(*this);
    // If request 3 is closed and Show starts request 4 before this runs, the numbers differ and
    // request 4 keeps its action. If the reward came in between, EndRequest finds no action and
    // false is never sent.
    world().dispatcher().Enqueue([self, request] {
        if (ADVideoMananger* m = self.get())
            if (m->_request == request) m->EndRequest(false);
    });
}

void ADVideoMananger::OnAdDisplayed(std::string, engine::AdInfo) {}
void ADVideoMananger::OnAdClicked(std::string, engine::AdInfo) {}
void ADVideoMananger::OnAdRevenuePaid(std::string, engine::AdInfo) {}

void ADVideoMananger::Update() {
    // Time does not count while a video is on screen, and an interval of zero or less never
    // triggers.
    if (!checkVideoShow || isVideoShowing || intervalTimer >= static_cast<float>(videoShowInterval)) return;
    intervalTimer += engine::Time::deltaTime();
    if (intervalTimer >= static_cast<float>(videoShowInterval)) {
        // A timed video has no listener; the null action makes EndRequest do nothing for it.
        Show(adUnitId, nullptr);
        intervalTimer = 0;
    }
}
