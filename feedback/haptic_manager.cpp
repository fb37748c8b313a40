// HapticManager: the preset lock, the continuous vibration's countdown and the haptics setting.
#include "feedback/haptic_manager.h"

#include "core/pref_keys.h"
#include "platform/haptics.h"
#include "platform/time.h"
#include "platform/world.h"

#include <cmath>

namespace Orvix::Haptic {

bool HapticManager::isHaptic() {
    return PrefKey::IsHaptic.Get() > 0;
}

void HapticManager::Haptic(HapticType type) {
    if (!isHaptic()) return;
    if (isContinuousHapticContinue || isLocked) return;
    isLocked = true;
    // Android motors render the other presets unevenly, so every tap there is the selection tick.
    const HapticType played =
        engine::Haptics::platform() == engine::Haptics::Platform::Android ? HapticType::Selection : type;
    engine::Haptics::PlayPreset(static_cast<int>(played));
}

void HapticManager::StartContinuousHaptic(float intensity, float sharpness, float duration) {
    if (isContinuousHapticContinue) return;
    // A duration that is not a number would never count down and would block every preset for good.
    continuousDurationTime = std::isfinite(duration) ? duration : 0.0f;
    isContinuousHapticContinue = true;
    engine::Haptics::StartContinuous(intensity, sharpness, continuousDurationTime);
}

void HapticManager::StopContinuousHaptic() {
    if (!isContinuousHapticContinue) return;
    isContinuousHapticContinue = false;
    engine::Haptics::StopContinuous();
}

void HapticManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void HapticManager::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (isLocked) {
        currentTime += dt;
        if (currentTime >= maxTime) {
            currentTime = 0;
            isLocked = false;
        }
    }
    if (isContinuousHapticContinue) {
        continuousDurationTime -= dt;
        if (continuousDurationTime <= 0) isContinuousHapticContinue = false;
    }
}

}  // namespace Orvix::Haptic
