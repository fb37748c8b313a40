// SpinnerBtn: spin, poll every 0.2 s of real time, open the button when a video is ready.
#include "offers/spinner_btn.h"

#include "offers/rw_manager.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace Orvix::Utilities {

// Keeps a rewarded button shut until a video is ready, by tying a rotation and a polling routine
// to the spinner's own visibility. Enabling the spinner starts both and disabling it stops both.
// Once a video is ready, the routine opens the button and hides the spinner, so showing the
// spinner again repeats the gate.
void SpinnerBtn::OnEnable() {
    Begin();
}

void SpinnerBtn::OnDisable() {
    Halt();
}

// Halt comes first, or a second rotation and a second check would run beside the ones in progress.
void SpinnerBtn::ManualTrigger() {
    Halt();
    Begin();
}

void SpinnerBtn::Begin() {
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::tween::LocalRotate(transform(), glm::vec3(0, 0, -360), 3, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetId(&transform())
        .SetLink(gameObject())
        .SetSeenOnly();
    StartCoroutine(Check());
}

void SpinnerBtn::Halt() {
    StopAllCoroutines();
    engine::tween::Kill(&transform());
}

engine::Routine SpinnerBtn::Check() {
    if (engine::Button* button = targetBtn.get()) button->SetInteractable(false);
    if (engine::GameObject* icon = adsIcon.get()) icon->SetActive(false);
    for (;;) {
        RWManager* rw = RWManager::Instance();
        if (rw && rw->IsRewardedVideoAvailable()) {
            if (engine::Button* button = targetBtn.get()) button->SetInteractable(true);
            if (engine::GameObject* icon = adsIcon.get()) icon->SetActive(true);
            // Done after the button and icon are set, because hiding the spinner runs OnDisable,
            // whose Halt stops this very routine.
            gameObject().SetActive(false);
            co_await engine::NextFrame();
            co_return;
        }
        co_await engine::WaitRealtime(0.2);
    }
}

}  // namespace Orvix::Utilities
