// TweenShortcuts: each value tween runs a 0..1 progress through a lerp from the value read at the call.
#include "feedback/tween_shortcuts.h"

#include "platform/camera_rig.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cmath>
#include <functional>

namespace Orvix::Utilities {

namespace {

// The tween itself only drives t from 0 to 1, and set receives from + (to - from) * t: from 2 to
// 6, t 0.25 gives 3. Since from is fixed at the call, a change made elsewhere to the same value is
// overwritten by the next step. target is a raw pointer used as the tween's target, so set must
// check for itself that its object still exists.
template <class V>
engine::Tween Lerp(V from, V to, float duration, std::function<void(V)> set, const void* target) {
    return engine::tween::To([] { return 0.0f; },
                             [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); }, 1.0f,
                             duration)
        .SetTarget(target);
}

// A stage's offset as a tween bound to the stage: once it is gone the tween stops writing.
template <class Stage>
engine::Tween Offset(Stage& stage, glm::vec3 Stage::*member, glm::vec3 endValue, float duration) {
    engine::Ref<Stage> ref(stage);
    return Lerp<glm::vec3>(
        stage.*member, endValue, duration,
        [ref, member](glm::vec3 v) {
            if (Stage* s = ref.get()) s->*member = v;
        },
        &stage);
}

// Offset is given CameraBody explicitly because the argument is a derived stage while the member
// pointer belongs to the base; deducing Stage from both would conflict. The tween's target is
// therefore the address of the CameraBody part.
template <class Stage>
engine::Tween BodyOffset(Stage& body, glm::vec3 endValue, float duration) {
    return Offset<engine::CameraBody>(body, &engine::CameraBody::followOffset, endValue, duration);
}
template <class Stage>
engine::Tween AimOffset(Stage& aim, glm::vec3 endValue, float duration) {
    return Offset<engine::CameraAim>(aim, &engine::CameraAim::trackedObjectOffset, endValue, duration);
}

}  // namespace

// Each step is inserted at an absolute time: 0.6 s of squash and stretch, a flight of d seconds,
// then 0.6 s of settling. With d = 2 the flight runs from 0.6 to 2.6 and the whole sequence ends
// at 3.2.
engine::Sequence TweenShortcuts::DOFancyJump(engine::Transform& transform, glm::vec3 endValue,
                                             float jumpPower, float duration, float bumpH, float stretchH) {
    const float d = duration;
    // The scale and rotation the jump settles back to, so the transform should be at rest when
    // this is called.
    const glm::vec3 startScale = transform.localScale();
    const glm::vec3 startEuler = transform.localEulerAngles();
    // Side widths that keep the volume at 1, since a * a * bumpH = 1: a bumpH of 0.25 gives width
    // 2, a stretchH of 4 gives 0.5. Zero would divide by zero and a negative height would give
    // NaN.
    const float a = std::sqrt(1.0f / bumpH);
    const float b = std::sqrt(1.0f / stretchH);
    const glm::vec3 bump(a, bumpH, a);
    const glm::vec3 stretch(b, stretchH, b);
    // The lean axis is at right angles to both up and the direction of travel. Up (0, 1, 0) and
    // travel (0, 0, 1) give (1, 0, 0), so the lean is 15 degrees about x; it shrinks as the jump
    // gets steeper, and a jump straight up has none.
    const glm::vec3 toward = endValue - transform.position();
    const float distance = glm::length(toward);
    // Jumping on the spot leans nowhere.
    const glm::vec3 axis = distance > 1e-6f ? glm::cross(transform.up(), toward / distance) : glm::vec3(0);

    using engine::Ease;
    // Capturing by reference is enough here: the lambdas run only while the sequence is being
    // built, before this function returns.
    auto scale = [&](glm::vec3 to, float length) {
        return engine::tween::Scale(transform, to, length).SetEase(Ease::Linear);
    };
    auto lean = [&](glm::vec3 to, float length, Ease ease) {
        return engine::tween::LocalRotate(transform, to, length).SetEase(ease);
    };
    engine::Sequence s = engine::tween::NewSequence();
    // With d = 2, the rest scale and the backward lean both start at 1.1, the second stretch at
    // 1.6, the landing squash and the return to startEuler at 2.6, and the final rest scale at
    // 2.9.
    s.Insert(0, scale(bump, 0.3f))
        .Insert(0.3f, scale(stretch, 0.3f))
        .Insert(0.3f, lean(15.0f * axis, 0.3f, Ease::InCubic))
        .Insert(0.6f, engine::tween::Jump(transform, endValue, jumpPower, 1, d).SetEase(Ease::Linear))
        .Insert(0.6f + 0.25f * d, scale(startScale, 0.3f))
        .Insert(0.6f + 0.25f * d, lean(-15.0f * axis, 0.5f * d, Ease::Linear))
        .Insert(0.6f + 0.5f * d, scale(stretch, 0.3f))
        .Insert(0.6f + d, scale(bump, 0.3f))
        .Insert(0.6f + d, lean(startEuler, 0.3f, Ease::OutCubic))
        .Insert(0.9f + d, scale(startScale, 0.3f))
        .SetTarget(&transform);
    return s;
}

engine::Tween TweenShortcuts::DOBlendShape(engine::SkinnedMeshRenderer& renderer, int index, float target,
                                           float duration) {
    engine::Ref<engine::SkinnedMeshRenderer> ref(renderer);
    return Lerp<float>(
        renderer.GetBlendShapeWeight(index), target, duration,
        [ref, index](float w) {
            // The renderer may be destroyed while the tween runs; the write is then skipped.
            if (auto* r = ref.get()) r->SetBlendShapeWeight(index, w);
        },
        &renderer);
}

// from must be written first, because the other overload takes its start from the renderer's
// current weight. The renderer therefore holds from as soon as this returns, before the tween's
// first step.
engine::Tween TweenShortcuts::DOBlendShape(engine::SkinnedMeshRenderer& renderer, int index, float from,
                                           float target, float duration) {
    renderer.SetBlendShapeWeight(index, from);
    return DOBlendShape(renderer, index, target, duration);
}

engine::Tween TweenShortcuts::DOAlpha(engine::Graphic& graphic, float alpha, float duration) {
    engine::Ref<engine::Graphic> ref(graphic);
    return Lerp<float>(
        graphic.color.a, alpha, duration,
        [ref](float a) {
            // Only the alpha moves: a colour change made meanwhile is kept.
            if (auto* g = ref.get()) g->color.a = a;
        },
        &graphic);
}

// The three body overloads differ only in stage type; each ends up animating followOffset of the
// CameraBody base.
engine::Tween TweenShortcuts::DOCameraOffSet(engine::FollowAtOffset& body, glm::vec3 endValue,
                                             float duration) {
    return BodyOffset(body, endValue, duration);
}
engine::Tween TweenShortcuts::DOCameraOffSet(engine::FollowWithFraming& body, glm::vec3 endValue,
                                             float duration) {
    return BodyOffset(body, endValue, duration);
}
engine::Tween TweenShortcuts::DOCameraOffSet(engine::OrbitalFollow& body, glm::vec3 endValue,
                                             float duration) {
    return BodyOffset(body, endValue, duration);
}
// Both aim overloads animate trackedObjectOffset of the CameraAim base, so they leave a body's
// followOffset alone.
engine::Tween TweenShortcuts::DOCameraAimOffSet(engine::SingleTargetAim& aim, glm::vec3 endValue,
                                                float duration) {
    return AimOffset(aim, endValue, duration);
}
engine::Tween TweenShortcuts::DOCameraAimOffSet(engine::GroupTargetAim& aim, glm::vec3 endValue,
                                                float duration) {
    return AimOffset(aim, endValue, duration);
}

}  // namespace Orvix::Utilities
