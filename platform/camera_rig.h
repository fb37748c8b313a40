// Virtual camera rig: each frame a body stage places the camera from what it follows, an aim stage turns it
// toward what it watches, and a noise stage shakes it. Stages are components on the rig's object.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// Body stages: where the camera sits. Each keeps its position offset from the followed target.
class CameraBody : public Behaviour {
public:
    Ref<Transform> follow;
    glm::vec3 followOffset{0, 5, -10};
    // The camera position for this frame; `current` is where it is now.
    virtual glm::vec3 Place(const glm::vec3& current) const = 0;
};

// At a fixed world offset from the target.
class FollowAtOffset : public CameraBody {
public:
    glm::vec3 Place(const glm::vec3& current) const override;
};

// At the offset, then pulled along its view axis to keep `cameraDistance` from the target.
class FollowWithFraming : public CameraBody {
public:
    float cameraDistance = 10;
    glm::vec3 Place(const glm::vec3& current) const override;
};

// At the offset turned by `heading` degrees about the world up axis around the target.
class OrbitalFollow : public CameraBody {
public:
    float heading = 0;
    glm::vec3 Place(const glm::vec3& current) const override;
};

// Aim stages: what the camera looks at, shifted by the tracked-object offset.
class CameraAim : public Behaviour {
public:
    glm::vec3 trackedObjectOffset{0};
    virtual bool AimPoint(glm::vec3& point) const = 0;  // false: nothing to look at
};

class SingleTargetAim : public CameraAim {
public:
    Ref<Transform> lookAt;
    bool AimPoint(glm::vec3& point) const override;
};

// The centre of the live targets.
class GroupTargetAim : public CameraAim {
public:
    std::vector<Ref<Transform>> targets;
    bool AimPoint(glm::vec3& point) const override;
};

// Smooth noise added to the placement: amplitude in world units, frequency in cycles per second.
class CameraNoise : public Behaviour {
public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    glm::vec3 Offset(float time) const;
};

// Composes the stages on its object into the object's placement, after all per-frame work.
class CameraRig : public Behaviour {
protected:
    void LateUpdate() override;

private:
    glm::vec3 _lastNoise{0};  // taken back out next frame so the shake never drifts the camera
};

}  // namespace engine
