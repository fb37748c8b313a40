// ButtonAnimation: an endless pulse of a button's scale.
#pragma once

#include "platform/object.h"

class ButtonAnimation : public engine::Behaviour {
public:
    float scale = 1.1f;
    float duration = 0.5f;

protected:
    void Start() override;
};
