// RateUsManager: the play-time threshold, the saves and the review with its store-page fallback.
#include "analytics/rate_us_manager.h"

#include "ads/ad_manager.h"
#include "core/pref_keys.h"
#include "platform/application.h"
#include "platform/time.h"

#include <cmath>

// Adds up play time, shows the rate view once the total reaches ShowPlayTime, and runs the store
// review on request. Start must load the saved total and flag before Update compares them. rateApp
// starts ReviewRoutine, which requests a review and then launches it, opening the store page if
// either step fails.
void RateUsManager::Start() {
    inst = this;
    isShowed = PrefKey::IsRateShow.Get() == 1;
    totalPlayTime = PrefKey::totalPlayTime.Get();
    if (!std::isfinite(totalPlayTime) || totalPlayTime < 0) totalPlayTime = 0;
    _savedAt = totalPlayTime;
    // The configuration may have arrived before this scene did.
    if (!ADManager::IsAudit()) ShowPlayTime = static_cast<float>(ADManager::showRateTime());
}

void RateUsManager::Update() {
    totalPlayTime += engine::Time::deltaTime();
    if (totalPlayTime - _savedAt >= kSaveEvery) SavePlayTime();
    // ShowPlayTime stays at the largest float until Start replaces it, so the view does not come
    // up without a configured threshold.
    if (!isShowed && totalPlayTime >= ShowPlayTime) {
        isShowed = true;
        PrefKey::IsRateShow.Set(1);
        ShowRateAppView();
    }
}

void RateUsManager::SavePlayTime() {
    // Only the stored value is floored: at 125.7 the preference gets 125, while _savedAt keeps
    // 125.7 and the next periodic save falls due at 155.7.
    PrefKey::totalPlayTime.Set(std::floor(totalPlayTime));
    _savedAt = totalPlayTime;
}

void RateUsManager::OnApplicationPause(bool paused) {
    if (paused) SavePlayTime();
}

void RateUsManager::OnApplicationQuit() {
    SavePlayTime();
}

void RateUsManager::ShowRateAppView() {
    if (RateViewTemplate.IsValid()) engine::Instantiate(RateViewTemplate);
}

void RateUsManager::rateApp() {
    // Held in a member because ReviewRoutine goes on using it over many frames, after this method
    // has returned.
    _reviewManager = std::make_unique<engine::ReviewManager>();
    StartCoroutine(ReviewRoutine());
}

engine::Routine RateUsManager::ReviewRoutine() {
    auto request = _reviewManager->RequestReviewFlow();
    // Polled rather than awaited through a capturing lambda: the frame owns the operation outright.
    while (!request->isDone) co_await engine::NextFrame();
    if (!request->error.empty() || !request->result) {
        OpenStorePage();
        co_return;
    }
    _playReviewInfo = request->result;
    auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->isDone) co_await engine::NextFrame();
    _playReviewInfo.reset();
    if (!launch->error.empty()) OpenStorePage();
}

void RateUsManager::OpenStorePage() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}
