// CameraShake: one routine per shake; a new shake replaces a running one.
#include "feedback/camera_shake.h"

#include "platform/camera_rig.h"
#include "platform/time.h"

#include <algorithm>

namespace Orvix::Utilities {

void CameraShake::Awake() {
    perlin = GetComponent<engine::CameraNoise>();
    if (engine::CameraNoise* noise = perlin.get()) noise->amplitudeGain = 0;
}

// The new intensity and timers replace the old ones and the running routine is stopped, so the
// replaced shake does not reach its OnComplete.
void CameraShake::Shake(float intensity, float duration, bool isSmooth) {
    if (engine::CameraNoise* noise = perlin.get()) noise->amplitudeGain = intensity;
    startingIntensity = intensity;
    shakeTimer = shakeTimerTotal = duration;
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRoutine = StartCoroutine(ShakeRoutine(isSmooth));
}

void CameraShake::Shake(float intensity, float frequency, float duration, bool isSmooth) {
    if (engine::CameraNoise* noise = perlin.get()) noise->frequencyGain = frequency;
    Shake(intensity, duration, isSmooth);
}

engine::Routine CameraShake::ShakeRoutine(bool isSmooth) {
    while (shakeTimer > 0) {
        shakeTimer -= engine::Time::deltaTime();
        // Without smoothing the amplitude stays at full strength until the timer runs out, and
        // this branch then drops it to 0.
        if (isSmooth || shakeTimer <= 0) {
            // With intensity 2 and 0.25 of 1 second left, done is 0.75 and the amplitude 0.5. The
            // clamp covers the last step, where the timer falls below zero.
            const float done =
                shakeTimerTotal > 0 ? std::clamp(1 - shakeTimer / shakeTimerTotal, 0.0f, 1.0f) : 1;
            if (engine::CameraNoise* noise = perlin.get())
                noise->amplitudeGain = startingIntensity * (1 - done);
        }
        co_await engine::NextFrame();
    }
    if (engine::CameraNoise* noise = perlin.get()) {
        noise->amplitudeGain = 0;
        noise->frequencyGain = 1;
    }
    // Cleared before the callback, so an OnComplete that starts another shake keeps its new
    // handle.
    shakeRoutine = {};
    if (OnComplete) OnComplete();
}

// Ends a running shake without calling OnComplete.
void CameraShake::OnDisable() {
    shakeTimer = 0;
    if (engine::CameraNoise* noise = perlin.get()) noise->amplitudeGain = 0;
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRoutine = {};
}

}  // namespace Orvix::Utilities
