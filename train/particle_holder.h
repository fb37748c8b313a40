// ParticleHolder: the two side particle effects of a cart, sized from the rail and the speed.
#pragma once

#include "platform/object.h"
#include "platform/particles.h"

class ParticleHolder : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> left, right;
    float currentStartSize = 0;
    float minStartSize = 0;

    void SetSize();
    void SetStartSize();
    float CheckSpeed() const;
};
