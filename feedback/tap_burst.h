// TapBurst: a small burst of sparks on the ground where the finger lands on the 3D view.
#pragma once

#include "platform/object.h"

namespace engine {
class ParticleSystem;
}

class TapBurst : public engine::Behaviour {
public:
    int sparks = 16;
    float groundHeight = 0.15f;  // the burst sits just over the ground and the track bed

    engine::ParticleSystem* particles() const { return _particles.get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ParticleSystem> _particles;
};
