// TouchControls: taps that speed the train up and the speed limits of the current rail.
#pragma once

#include "core/singleton.h"

class TouchControls : public Orvix::Utilities::Singleton<TouchControls> {
public:
    float _minSpeed = 0.5f;
    float _maxSpeed = 0;

    void SetSpeedLimits();
    void SpeedDown();
    float GetMinSpeed() const { return _minSpeed; }
    float GetMaxSpeed() const { return _maxSpeed; }
};
