// Crew: folds the passengers' arms into their figure mesh while the arms are at rest.
#include "scenes/crew.h"

#include <cmath>

namespace {

// Within half a degree of the rest pose (no turn: w of the rotation is cos of half the angle), where the
// folded arms are drawn. Read from the rotation as it is, since this runs every frame for every cart.
bool AtRest(const engine::MeshRenderer* arm) {
    constexpr float kHalfDegreeCos = 0.99999048f;  // cos(0.25 degrees)
    return !arm || std::abs(arm->transform().localRotation().w) > kHalfDegreeCos;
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
