// TouchControls: taps on the 3D view that speed the train up, the decay back, and the rail's speed limits.
#pragma once

#include "core/singleton.h"

class TouchControls : public Orvix::Utilities::Singleton<TouchControls> {
public:
    float speedIncrease = 0;
    bool speedUp = true;
    float speedIncreaseValue = 0.5f;
    float _minSpeed = 0.5f;
    float _maxSpeed = 0;
    bool resetIncreasetimer = false;
    float resetIncreasecounter = 0;
    float resetIncreaseduration = 0.3f;
    bool speedDownTimer = false;
    float speedDownCounter = 0;
    float speedDownDuration = 0.5f;
    engine::Ref<engine::GameObject> tipObj;
    float noTouchTime = 0;

    void Tap();
    void SpeedDown();
    void SpeedDownTimer();
    void Timer();
    void SetSpeedLimits();
    void SetMaxSpeed();
    void SetMinSpeed();
    float GetMinSpeed() const { return _minSpeed; }
    float GetMaxSpeed() const { return _maxSpeed; }
    void SetSpeedIncreaseValue() {}

protected:
    void Start() override;
    void LateUpdate() override;
};
