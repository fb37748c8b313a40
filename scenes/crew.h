// Crew: a cart's passengers, drawn as one mesh with their arms in it while the arms rest, and with the
// arms as parts of their own only while they move: a resting train draws a third of the passenger draws.
#pragma once

#include "platform/object.h"
#include "platform/render.h"
#include "scenes/mesh_detail.h"

class Crew : public engine::Behaviour {
public:
    engine::Ref<engine::MeshFilter> figure;
    engine::Ref<engine::MeshRenderer> leftArm, rightArm;
    engine::Ref<MeshDetail> detail;
    // The figures alone and with the arms at rest, finest first.
    MeshDetail::Meshes bare, withArms;

    bool folded() const { return _folded; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(bool folded, int level);
    bool _folded = false;
    int _level = -1;
};
