// SpecailFlag: lock state from the store; the particle burst comes with the gates.
#include "train/specail_flag.h"

#include "core/pref_keys.h"
#include "platform/physics.h"

void SpecailFlag::OnEnable() {
    ApplyLockState();
}

void SpecailFlag::ApplyLockState() {
    const bool unlocked = GetFlagIDToWatched();
    if (_body && _body->activeSelf() != unlocked) _body->SetActive(unlocked);
    if (_flagCollider) _flagCollider->SetEnabled(unlocked);
}

bool SpecailFlag::GetFlagIDToWatched() const {
    return PrefKey::SpecailFlagWatched.Get(FlagID) == 1;
}

void SpecailFlag::FlagReward() {
    PrefKey::SpecailFlagWatched.Set(FlagID, 1);
    ApplyLockState();
}

void SpecailFlag::PlayParticle() {
    ++particlePlays;
}
