// TweenShortcuts: ready-made animations on the tween service: a squash-and-stretch jump, blend-shape
// weights, the alpha of a UI graphic, and the offsets of a camera rig's stages.
#pragma once

#include "platform/tween.h"

#include <glm/glm.hpp>

namespace engine {
class CameraAim;
class CameraBody;
class FollowAtOffset;
class FollowWithFraming;
class Graphic;
class GroupTargetAim;
class OrbitalFollow;
class SingleTargetAim;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Orvix::Utilities {

// Each returns the running animation, targeted at what it animates so it can be stopped by target.
// Start values are read at the call, not when the animation begins to play.
struct TweenShortcuts {
    // bumpH and stretchH must be greater than 0; lasts duration + 1.2 s.
    static engine::Sequence DOFancyJump(engine::Transform& transform, glm::vec3 endValue, float jumpPower,
                                        float duration, float bumpH, float stretchH);

    static engine::Tween DOBlendShape(engine::SkinnedMeshRenderer& renderer, int index, float target,
                                      float duration);
    static engine::Tween DOBlendShape(engine::SkinnedMeshRenderer& renderer, int index, float from,
                                      float target, float duration);

    static engine::Tween DOAlpha(engine::Graphic& graphic, float alpha, float duration);

    static engine::Tween DOCameraOffSet(engine::FollowAtOffset& body, glm::vec3 endValue, float duration);
    static engine::Tween DOCameraOffSet(engine::FollowWithFraming& body, glm::vec3 endValue, float duration);
    static engine::Tween DOCameraOffSet(engine::OrbitalFollow& body, glm::vec3 endValue, float duration);
    static engine::Tween DOCameraAimOffSet(engine::SingleTargetAim& aim, glm::vec3 endValue, float duration);
    static engine::Tween DOCameraAimOffSet(engine::GroupTargetAim& aim, glm::vec3 endValue, float duration);
};

}  // namespace Orvix::Utilities
