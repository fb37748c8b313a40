// Crew: folds the passengers' arms into their figure mesh while the arms are at rest.
#include "scenes/crew.h"

#include <cmath>

namespace {

// Within half a degree of the rest pose: the folded arms are drawn at rest.
bool AtRest(const engine::MeshRenderer* arm) {
    if (!arm) return true;
    const float z = arm->transform().localEulerAngles().z;
    return std::abs(std::remainder(z, 360.0f)) < 0.5f;
}

}  // namespace

void Crew::OnEnable() {
    // Shown again before the next frame is drawn, with whatever the parts are by then.
    _level = -1;
}

void Crew::LateUpdate() {
    const bool resting = AtRest(leftArm.get()) && AtRest(rightArm.get());
    const MeshDetail* d = detail.get();
    const int level = d ? d->level() : 0;
    if (resting != _folded || level != _level) Show(resting, level);
}

void Crew::Show(bool folded, int level) {
    _folded = folded;
    _level = level;
    if (engine::MeshFilter* f = figure.get())
        f->sharedMesh = (folded ? withArms : bare)[static_cast<std::size_t>(level)];
    for (engine::MeshRenderer* arm : {leftArm.get(), rightArm.get()})
        if (arm) arm->SetEnabled(!folded);
}
