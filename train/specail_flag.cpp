// SpecailFlag: lock state from the store, the unlock, and the particle burst with its guard.
#include "train/specail_flag.h"

#include "core/pref_keys.h"
#include "platform/particles.h"
#include "platform/physics.h"

// Shows or hides a gate according to a stored flag looked up by FlagID. Enabling the object
// reapplies that state to the renderer, body and collider, while FlagReward stores the unlock and
// shows the gate at once. The burst is separate and keeps its own short guard.
void SpecailFlag::OnEnable() {
    ApplyLockState();
}

void SpecailFlag::ApplyLockState() {
    const bool unlocked = GetFlagIDToWatched();
    if (engine::Renderer* renderer = _meshRenderer.get()) {
        renderer->SetMaterial(unlocked ? _normaleMat : _lockMat);
        renderer->SetEnabled(unlocked);
    }
    if (_body && _body->activeSelf() != unlocked) _body->SetActive(unlocked);
    if (_flagCollider) _flagCollider->SetEnabled(unlocked);
}

// True means unlocked: only a stored 1 counts.
bool SpecailFlag::GetFlagIDToWatched() const {
    return PrefKey::SpecailFlagWatched.Get(FlagID) == 1;
}

void SpecailFlag::FlagReward() {
    PrefKey::SpecailFlagWatched.Set(FlagID, 1);
    if (engine::Renderer* renderer = _meshRenderer.get()) {
        renderer->SetMaterial(_normaleMat);
        renderer->SetEnabled(true);
    }
    if (_body && !_body->activeSelf()) _body->SetActive(true);
    if (_flagCollider) _flagCollider->SetEnabled(true);
}

void SpecailFlag::PlayParticle() {
    if (_isParticlePlayed || !_particle) return;
    // Set before the guard starts, so further calls are ignored until ParticleGuard clears it two
    // seconds later.
    _isParticlePlayed = true;
    ++particlePlays;
    _particle->Play();
    StartCoroutine(ParticleGuard());
}

engine::Routine SpecailFlag::ParticleGuard() {
    co_await engine::Wait(2.0);
    _isParticlePlayed = false;
}
