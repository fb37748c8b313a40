// SpecailFlag: a Shark or Dragon gate, locked until unlocked for good; passing it pays one and a half.
#pragma once

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "train/specail_flag_type.h"

#include <string>

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class SpecailFlag : public engine::Behaviour {
public:
    SpecailFlagType FlagType = SpecailFlagType::Dragon;
    engine::Ref<engine::Renderer> _meshRenderer;
    engine::MaterialPtr _normaleMat;
    engine::MaterialPtr _lockMat;
    engine::Ref<engine::ParticleSystem> _particle;
    std::string FlagID;
    engine::Ref<engine::Collider> _flagCollider;
    bool _isParticlePlayed = false;
    engine::Ref<engine::GameObject> _body;  // the gate's other parts, shown with the renderer

    int particlePlays = 0;  // bursts started, for reports and tests

    void PlayParticle();
    void FlagReward();
    bool GetFlagIDToWatched() const;

protected:
    void OnEnable() override;

private:
    void ApplyLockState();
    engine::Routine ParticleGuard();
};
