// RailFlag: door spin ramp and slow-down, and the scrolling of the lights and door textures.
#include "train/rail_flag.h"

#include "platform/render.h"
#include "platform/time.h"
#include "platform/tween.h"

#include <algorithm>

namespace Orvix {

namespace {
// Spins a pair of doors in opposite directions and scrolls the textures of the lights and doors
// while they turn. DoorAnimStart begins both, DoorAnimStop only arms a timer, and Update then
// eases the speed to endTurnSpeed before it halts the doors and rests the textures. The endless
// scroll tweens are identified by their renderer's address, which is how later calls find and end
// them.
constexpr glm::vec2 kRestingOffset{0, 0.5f};

engine::Tween OffsetTo(engine::Renderer& renderer, glm::vec2 end, float duration) {
    engine::Ref<engine::Renderer> target(renderer);
    // Both lambdas test the Ref, so the tween does nothing to a renderer that has gone.
    return engine::tween::To(
        [target] { return target ? target->material().mainTextureOffset : glm::vec2(0); },
        [target](glm::vec2 v) {
            if (target) target->material().mainTextureOffset = v;
        },
        end, duration);
}
}  // namespace

template <class F>
void RailFlag::ForEachScrolled(F&& f) {
    for (engine::Renderer* r : {lights.get(), leftDoorRenderer.get(), rightDoorRenderer.get()})
        if (r) f(*r);
}

void RailFlag::DoorAnimStart() {
    ++doorOpenCount;
    _turning = true;
    turnSpeed = 5;
    ForEachScrolled([this](engine::Renderer& r) { ScrollTexture(r); });
}

void RailFlag::ScrollTexture(engine::Renderer& renderer) {
    engine::Ref<engine::Renderer> target(renderer);
    const float end = endColorOffsetvalue;
    const float time = colorLerpTime;
    const void* id = &renderer;
    // A zero-length tween puts the offset back to the origin, and the endless scroll starts from
    // its completion.
    OffsetTo(renderer, glm::vec2(0), 0)
        .SetEase(engine::Ease::Linear)
        .SetLink(gameObject())
        .OnComplete([target, end, time, id] {
            if (!target) return;
            // One scroll per renderer: a head entering again must not stack a second endless tween.
            engine::tween::Kill(id);
            OffsetTo(*target, glm::vec2(end, 0), time)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetId(id)
                .SetLink(target->gameObject())
                .SetSeenOnly();
        });
}

void RailFlag::RestTexture(engine::Renderer& renderer) {
    // The scroll has to end first, or it would write over the resting offset.
    engine::tween::Kill(static_cast<const void*>(&renderer));
    OffsetTo(renderer, kRestingOffset, 0).SetLink(gameObject());
}

void RailFlag::DoorAnimStop() {
    ++doorCloseCount;
    turnUp = true;
    stopTimer = true;
    // The slow-down blends from this fixed speed, since turnSpeed itself changes on each step.
    startTurnSpeed = turnSpeed;
}

void RailFlag::Update() {
    if (_turning) {
        if (engine::GameObject* door = leftDoor.get()) door->transform().Rotate(glm::vec3(0, -turnSpeed, 0));
        if (engine::GameObject* door = rightDoor.get()) door->transform().Rotate(glm::vec3(0, turnSpeed, 0));
        // With no slow-down running, a ramp from 5 gains 50 a second and passes 50 after about 0.9
        // s, which ends it.
        if (turnUp) turnSpeed += engine::Time::deltaTime() * 50;
        if (turnSpeed > 50) turnUp = false;
    }
    if (!stopTimer) return;
    if (_stopTimerCounter < _stopTimerDuration) {
        _stopTimerCounter += engine::Time::deltaTime();
        const float t = std::clamp(_stopTimerCounter / _stopTimerDuration, 0.0f, 1.0f);
        // Computed afresh from the timer, so it replaces whatever the ramp added above. A zero
        // duration skips this branch and its division, and stops the doors at once.
        turnSpeed = startTurnSpeed + (endTurnSpeed - startTurnSpeed) * t;
        return;
    }
    _stopTimerCounter = 0;
    stopTimer = false;
    _turning = false;
    ForEachScrolled([this](engine::Renderer& r) { RestTexture(r); });
}

void RailFlag::OnDestroy() {
    // The scrolls are linked to the renderers' objects, not to this one, so they are ended here by
    // hand.
    ForEachScrolled([](engine::Renderer& r) { engine::tween::Kill(static_cast<const void*>(&r)); });
}

}  // namespace Orvix
