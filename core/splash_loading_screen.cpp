// SplashLoadingScreen: dots every half second of game time; the bar fills once a second, whatever the load.
#include "core/splash_loading_screen.h"

#include "core/better_wait_for_seconds.h"
#include "platform/localization.h"
#include "platform/time.h"
#include "platform/ui.h"

#include <cmath>

namespace Orvix::SceneManagement {

// Runs two independent animations and guards the text parameter they write to. Awake starts the
// Dots coroutine, which pushes each text through LoadingToken, while Update moves the bar. A lost
// params or bar reference skips that write without stopping either loop.
void LocalizationToken::SetValue(const std::string& value) const {
    if (auto* p = params.get()) p->SetParameterValue(name, value);
}

std::string LocalizationToken::Value() const {
    auto* p = params.get();
    return p ? p->GetParameterValue(name) : std::string();
}

void SplashLoadingScreen::Awake() {
    currentIndex = 0;
    StartCoroutine(Dots());
}

engine::Routine SplashLoadingScreen::Dots() {
    if (loadingTextArray.empty()) co_return;
    for (;;) {
        co_await Utilities::BetterWaitForSeconds::Wait(0.5f);
        // The index moves before the write, so the first text set is entry 1; four entries give 1,
        // 2, 3, 0.
        if (++currentIndex >= static_cast<int>(loadingTextArray.size())) currentIndex = 0;
        LoadingToken.SetValue(loadingTextArray[static_cast<std::size_t>(currentIndex)]);
    }
}

void SplashLoadingScreen::Update() {
    progress += engine::Time::deltaTime();
    // Only the fraction is shown: 2.25 seconds fills a quarter.
    if (auto* bar = ProgressBar.get()) bar->SetFillAmount(progress - std::floor(progress));
}

}  // namespace Orvix::SceneManagement
