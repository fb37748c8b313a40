// MiniRocketBoostButton: the rocket boost side button; its countdown comes with the rocket offer.
#pragma once

#include "platform/object.h"

class MiniRocketBoostButton : public engine::Behaviour {
public:
    void SetButtonVisibility() {}
    void SetRocketTimerFillBar(float) {}
};
