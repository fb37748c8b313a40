// ParticleHolder: rail-based and speed-based sizes of the side effects.
#include "train/particle_holder.h"

#include "control/touch_controls.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

namespace {
float SharedSpeed() {
    CartManager* carts = CartManager::Instance();
    return carts ? carts->GetSpeed() : 0.0f;
}

float MinSpeed() {
    if (TouchControls* touch = TouchControls::Instance()) return touch->GetMinSpeed();
    return 0.0f;
}
}  // namespace

void ParticleHolder::SetSize() {
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    if (rail) minStartSize = rail->properties.minParticleScale;
}

void ParticleHolder::SetStartSize() {
    const float minSpeed = MinSpeed();
    // A zero minimum would divide by zero; the effects then keep the rail's base size.
    const float boost = minSpeed > 0 ? (SharedSpeed() - minSpeed) * 0.15f / minSpeed : 0.0f;
    currentStartSize = minStartSize + boost;
    if (left) left->main.startSizeMultiplier = currentStartSize;
    if (right) right->main.startSizeMultiplier = currentStartSize;
}

float ParticleHolder::CheckSpeed() const {
    return SharedSpeed() - MinSpeed();
}
