// HapticManager: short vibration presets, rate-limited, and a continuous vibration.
#pragma once

#include "platform/object.h"

#include <cstdint>

namespace Orvix::Haptic {

// Values are the haptics facility's preset numbers.
enum class HapticType : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

enum class AdvancedHapticType : std::int32_t {
    Boing = 0,
    Captain = 1,
    Carillon = 2,
    Dice = 3,
    Drums = 4,
    GameOver = 5,
    Gravel = 6,
    Heartbeats = 7,
    Inflate = 8,
    Laser = 9,
    Oscillate = 10,
    Reload = 11,
    Sparkle = 12,
    PowerOff = 13,
    Teleport = 14,
};

// One must exist from the first scene on: only an instance releases the shared lock.
class HapticManager : public engine::Behaviour {
public:
    float currentTime = 0;
    float maxTime = 0.1f;

    static inline bool isLocked = false;
    static inline bool isContinuousHapticContinue = false;
    static inline float continuousDurationTime = 1;

    static void Haptic(HapticType type);
    static void StartContinuousHaptic(float intensity, float sharpness, float duration);
    static void StopContinuousHaptic();
    static bool isHaptic();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Orvix::Haptic
