// RateUsManager: shows the rate-us view once per installation after enough play, and runs the review.
#pragma once

#include "platform/object.h"
#include "platform/review.h"
#include "platform/routine.h"
#include "platform/scene.h"

#include <limits>
#include <memory>
#include <optional>

class RateUsManager : public engine::Behaviour {
public:
    static inline engine::Ref<RateUsManager> inst;

    bool isShowed = false;
    float totalPlayTime = 0;
    float ShowPlayTime = std::numeric_limits<float>::max();
    engine::Template RateViewTemplate;
    std::unique_ptr<engine::ReviewManager> _reviewManager;
    std::optional<engine::ReviewInfo> _playReviewInfo;

    // Play between two saves: a crash or a kill loses at most this much.
    static constexpr float kSaveEvery = 30;

    void rateApp();
    void ShowRateAppView();
    // Whole seconds of play under "totalPlayTime".
    void SavePlayTime();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine ReviewRoutine();
    static void OpenStorePage();
    float _savedAt = 0;
};
