// SpecailFlag: a Shark or Dragon gate, locked until unlocked for good; passing it pays one and a half.
#pragma once

#include "platform/object.h"
#include "train/specail_flag_type.h"

#include <string>

namespace engine {
class Collider;
}

class SpecailFlag : public engine::Behaviour {
public:
    SpecailFlagType FlagType = SpecailFlagType::Dragon;
    std::string FlagID;
    engine::Ref<engine::Collider> _flagCollider;
    engine::Ref<engine::GameObject> _body;  // the visible gate, hidden while locked
    int particlePlays = 0;

    void PlayParticle();
    void FlagReward();
    bool GetFlagIDToWatched() const;

protected:
    void OnEnable() override;

private:
    void ApplyLockState();
};
