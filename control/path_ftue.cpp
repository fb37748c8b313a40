// PathFtue: each leg is a move at the point's speed, then a press or a release where the point changes it.
#include "control/path_ftue.h"

#include "core/useful_functions.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <glm/gtc/quaternion.hpp>

void PathFtue::Awake() {
    if (!handT) handT = GetComponent<engine::RectTransform>();
    if (!canvas) canvas = GetComponentInParent<engine::Canvas>();
}

// Positions are read once per enable, so a target that moves later is not followed until the
// object is enabled again. A point without a target keeps the targetPos it already has.
void PathFtue::ComputeTargets() {
    for (PathPoint& point : points) {
        engine::Transform* target = point.target.get();
        if (!target) continue;
        if (auto* rect = target->GetComponent<engine::RectTransform>())
            point.targetPos = rect->anchoredPosition();
        else if (engine::Canvas* c = canvas.get())
            point.targetPos = Orvix::Utilities::UsefulFunctions::WorldToCanvasPosition(*target, *c);
    }
}

void PathFtue::PlaceAtFirst() {
    if (engine::RectTransform* hand = handT.get(); hand && !points.empty())
        hand->SetAnchoredPosition(points.front().targetPos);
}

// The targets come first, as the routine measures its legs from targetPos.
void PathFtue::OnEnable() {
    ComputeTargets();
    StartCoroutine(HandRoutine());
}

void PathFtue::Start() {
    PlaceAtFirst();
}

// The move tween is killed before the hand is put back, or it could carry the hand off again. The
// quaternion is the identity (w first), which undoes a press tilt.
void PathFtue::OnDisable() {
    engine::tween::Kill(kTweenId);
    PlaceAtFirst();
    if (engine::RectTransform* hand = handT.get()) hand->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

engine::Routine PathFtue::HandRoutine() {
    if (points.empty() || !handT) co_return;
    bool pressed = false;
    std::size_t i = 0;
    // The hand keeps moving while the game is slowed or stopped: its tweens and waits ignore the time scale.
    for (;;) {
        // Fetched anew on each leg, since the hand may have gone during a wait.
        engine::RectTransform* hand = handT.get();
        if (!hand) co_return;
        // Both settings repeat without end: looped, the hand glides from the last point to the
        // first; otherwise it jumps there and the first leg takes no time.
        if (i >= points.size()) {
            if (!isLooped) PlaceAtFirst();
            i = 0;
        }
        // This reference is used again after the wait, so points must not be resized while the
        // routine runs.
        const PathPoint& point = points[i];
        const glm::vec2 goal = point.targetPos;
        // 600 units at speed 300 take 2 seconds; a speed of zero or less gives 0 rather than a
        // division by zero.
        const float duration =
            point.handSpeed > 0 ? glm::length(goal - hand->anchoredPosition()) / point.handSpeed : 0;
        engine::Ref<engine::RectTransform> handRef(hand);
        engine::tween::To([handRef] { return handRef ? handRef->anchoredPosition() : glm::vec2(0); },
                          [handRef](glm::vec2 p) {
                              if (handRef) handRef->SetAnchoredPosition(p);
                          },
                          goal, duration)
            .SetId(kTweenId)
            .SetLink(hand->gameObject())
            .SetUpdate(true);
        co_await engine::WaitRealtime(duration);

        // Only a change turns the hand, so neighbouring pressed points make one unbroken drag.
        if (pressed != point.shouldFingerPress) {
            const bool press = point.shouldFingerPress;
            const glm::vec3 angles = press ? glm::vec3(xRotation, yRotation, zRotation) : glm::vec3(0);
            engine::tween::LocalRotate(hand->transform(), angles, press ? 0.4f : 0.2f)
                .SetId(kTweenId)
                .SetLink(hand->gameObject())
                .SetUpdate(true);
            // A press turns for 0.4 s but waits 0.3, so the hand sets off while still tilting; a
            // release is waited out in full.
            co_await engine::WaitRealtime(press ? 0.3 : 0.2);
            pressed = press;
        }
        ++i;
    }
}
