// Virtual camera rig: body placement, aim, and a noise offset that is removed again before the next frame.
#include "platform/camera_rig.h"

#include "platform/time.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

// Places a camera object in each LateUpdate from components on the same object: a CameraBody gives
// the position, a CameraAim the point to look at and a CameraNoise a shake. A body or aim stage
// that is missing, disabled or without a live target leaves position or rotation as it was. The
// last shake is kept in _lastNoise and subtracted first, so the stages work from the unshaken
// position.
glm::vec3 FollowAtOffset::Place(const glm::vec3& current) const {
    const Transform* target = follow.get();
    return target ? target->position() + followOffset : current;
}

glm::vec3 FollowWithFraming::Place(const glm::vec3& current) const {
    const Transform* target = follow.get();
    if (!target) return current;
    const glm::vec3 focus = target->position();
    const glm::vec3 placed = focus + followOffset;
    const glm::vec3 away = placed - focus;
    const float length = glm::length(away);
    // Rescales the offset to cameraDistance: (0, 5, -10) is about 11.18 long, so a distance of 10
    // gives (0, 4.47, -8.94). A near-zero offset has no direction to scale and is used as is.
    return length > 1e-5f ? focus + away * (cameraDistance / length) : placed;
}

glm::vec3 OrbitalFollow::Place(const glm::vec3& current) const {
    const Transform* target = follow.get();
    if (!target) return current;
    // A heading of 90 turns the offset (0, 5, -10) into (-10, 5, 0); the height stays the same.
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    return target->position() + turn * followOffset;
}

bool SingleTargetAim::AimPoint(glm::vec3& point) const {
    const Transform* target = lookAt.get();
    if (!target) return false;
    point = target->position() + trackedObjectOffset;
    return true;
}

bool GroupTargetAim::AimPoint(glm::vec3& point) const {
    glm::vec3 sum(0);
    int live = 0;
    for (const auto& t : targets)
        if (const Transform* target = t.get()) sum += target->position(), ++live;
    if (live == 0) return false;
    point = sum / static_cast<float>(live) + trackedObjectOffset;
    return true;
}

glm::vec3 CameraNoise::Offset(float time) const {
    if (amplitudeGain == 0) return glm::vec3(0);
    // Sums of incommensurate sines: smooth, never repeating in practice, and the same on every machine.
    const float t = time * frequencyGain * 6.2831853f;
    auto wave = [t](float a, float b) { return 0.6f * std::sin(t * a) + 0.4f * std::sin(t * b + 1.3f); };
    // The weights 0.6 and 0.4 keep each wave within -1..1, so no axis shifts by more than a tenth
    // of amplitudeGain.
    return amplitudeGain * glm::vec3(wave(1.0f, 2.31f), wave(1.17f, 2.73f), wave(0.93f, 1.89f)) * 0.1f;
}

void CameraRig::LateUpdate() {
    Transform& t = transform();
    glm::vec3 position = t.position() - _lastNoise;
    if (const CameraBody* body = GetComponent<CameraBody>(); body && body->enabled())
        position = body->Place(position);
    glm::vec3 aim;
    if (const CameraAim* stage = GetComponent<CameraAim>();
        stage && stage->enabled() && stage->AimPoint(aim) && glm::length(aim - position) > 1e-5f) {
        // The unshaken position is set before LookAt so that the shake does not enter the aim; the
        // noise added below shifts the camera without turning it.
        t.SetPosition(position);
        t.LookAt(aim);
    }
    const CameraNoise* noise = GetComponent<CameraNoise>();
    _lastNoise = noise && noise->enabled() ? noise->Offset(Time::time()) : glm::vec3(0);
    t.SetPosition(position + _lastNoise);
}

}  // namespace engine
