// CameraShake: shakes a camera rig through its noise stage, fading out or stopping at the end.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

#include <functional>

namespace engine {
class CameraNoise;
}

namespace Orvix::Utilities {

class CameraShake : public engine::Behaviour {
public:
    engine::Ref<engine::CameraNoise> perlin;
    float startingIntensity = 0;
    float shakeTimer = 0;
    float shakeTimerTotal = 0;
    std::function<void()> OnComplete;  // when a shake ends by itself
    engine::RoutineHandle shakeRoutine;

    void Shake(float intensity, float duration, bool isSmooth);
    void Shake(float intensity, float frequency, float duration, bool isSmooth);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine ShakeRoutine(bool isSmooth);
};

}  // namespace Orvix::Utilities
