// Rail: finds its path when created and plays its confetti on request.
#include "train/rail.h"

void Rail::Awake() {
    if (!path) path = gameObject().GetComponentInChildren<engine::SplinePath>(true);
}

void Rail::PlayParticls() {
    ++confettiPlays;
    for (auto& effect : _loadParticles)
        if (effect) effect->Play();
}

engine::SplinePath* Rail::GetPath() {
    if (!path) path = gameObject().GetComponentInChildren<engine::SplinePath>(true);
    return path.get();
}
