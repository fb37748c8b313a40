// ScreenAnchor: keeps a UI object over a point of the 3D scene, grown and shrunk with a scene object, and
// out of sight (and out of reach of the pointer) while the point is behind the camera or its object is off.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>

class ScreenAnchor : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    glm::vec3 worldOffset{0};
    engine::Ref<engine::Transform> scaleFrom;  // optional: its local scale x scales the UI object
    // The UI object goes with its target: it belongs to the canvas, not to the scene object.
    bool destroyWithTarget = true;

protected:
    void LateUpdate() override;

private:
    bool _hadTarget = false;
};
