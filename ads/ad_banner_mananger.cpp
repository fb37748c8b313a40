// ADBannerMananger: banner creation, show, hide and reload after failures.
#include "ads/ad_banner_mananger.h"

#include "core/helper.h"

using engine::AdFormat;
using engine::Ads;

// Creates one banner, shows it and schedules another attempt after a failed load, driven by the
// package's banner events. The first Show creates the banner and leaves _shouldShow set, so that
// OnAdLoaded makes it visible; later calls show the existing one directly. A failed load waits out
// a growing delay and comes back through Show with the last unit. The handlers have to be added
// before the first Show, or the result of its load would go unheard.
void ADBannerMananger::InitializeBannerAds() {
    engine::AdFormatEvents& on = Ads::Events(AdFormat::Banner);
    _events.Add(*this, on.OnAdLoadedEvent, &ADBannerMananger::OnAdLoaded);
    _events.Add(*this, on.OnAdLoadFailedEvent, &ADBannerMananger::OnAdLoadFailed);
    _events.Add(*this, on.OnAdClickedEvent, &ADBannerMananger::OnAdClicked);
    _events.Add(*this, on.OnAdRevenuePaidEvent, &ADBannerMananger::OnAdRevenuePaid);
    _events.Add(*this, on.OnAdExpandedEvent, &ADBannerMananger::OnAdExpanded);
    _events.Add(*this, on.OnAdCollapsedEvent, &ADBannerMananger::OnAdCollapsed);
}

void ADBannerMananger::OnDestroy() {
    _events.Clear();
}

void ADBannerMananger::Show(const std::string& unit) {
    adUnitId = unit;
    // A banner that exists is shown at once, so the flag is cleared and a later load does not show
    // it a second time.
    if (_isCreated) {
        _shouldShow = false;
        Ads::ShowBanner(adUnitId);
        return;
    }
    Orvix::Utilities::Helper::Log("CreateBanner....");
    _isCreated = true;
    _shouldShow = true;
    Ads::CreateBanner(adUnitId, engine::BannerPosition::BottomCenter);
}

void ADBannerMananger::Hide(const std::string& unit) {
    Ads::HideBanner(unit);
}

void ADBannerMananger::reloadShow() {
    if (!adUnitId.empty()) Show(adUnitId);
}

engine::Routine ADBannerMananger::ReloadAfter(float seconds) {
    co_await engine::Wait(seconds);
    reloadShow();
}

void ADBannerMananger::OnAdLoaded(std::string, engine::AdInfo) {
    // A successful load ends the run of failures, so the next failure waits 2 seconds again.
    retryAttempt = 0;
    if (_shouldShow) {
        _shouldShow = false;
        Ads::ShowBanner(adUnitId);
    }
}

void ADBannerMananger::OnAdLoadFailed(std::string, engine::AdError) {
    ++retryAttempt;
    // The count is raised before the delay is taken: the first failure waits 2 seconds, the third
    // 8, and from the sixth on 64.
    StartCoroutine(ReloadAfter(ad_listening::RetryDelay(retryAttempt)));
}

void ADBannerMananger::OnAdClicked(std::string, engine::AdInfo) {}
void ADBannerMananger::OnAdRevenuePaid(std::string, engine::AdInfo) {}
void ADBannerMananger::OnAdExpanded(std::string, engine::AdInfo) {}
void ADBannerMananger::OnAdCollapsed(std::string, engine::AdInfo) {}
