// TouchControls: runs after every per-frame step, so the carts have moved before the speed changes.
#include "control/touch_controls.h"

#include "core/pref_keys.h"
#include "feedback/haptic_manager.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <algorithm>

void TouchControls::Start() {
    speedIncrease = 0;
}

// The tap is handled before the timers, so its resets count in the same frame and a slowdown about
// to fall due is put off.
void TouchControls::LateUpdate() {
    CartManager* carts = CartManager::Instance();
    if (!carts || carts->carts.empty()) return;
    // True from about 71% of the top speed: with a _maxSpeed of 7, from 5 up. The speed read here
    // is the one before this frame's tap.
    carts->SetAnims(carts->GetSpeed() * 1.4f >= _maxSpeed);

    // A tap counts on release, and not when the pointer is over UI.
    const bool tapped =
        engine::Input::GetMouseButtonUp(0) && !engine::EventSystem::current()->IsPointerOverGameObject();
    engine::GameObject* tip = tipObj.get();
    if (tapped) {
        Orvix::Haptic::HapticManager::Haptic(Orvix::Haptic::HapticType::Selection);
        Tap();
        noTouchTime = 0;
        if (tip && tip->activeSelf()) {
            tip->SetActive(false);
            engine::tween::Kill(static_cast<const void*>(tip));
        }
    } else {
        noTouchTime += engine::Time::deltaTime();
        // The activeSelf test keeps the pulse from being started again every frame. The tip's
        // address is the tween's id, by which the next tap stops it.
        if (noTouchTime > 10 && tip && !tip->activeSelf()) {
            tip->SetActive(true);
            tip->transform().SetLocalScale(glm::vec3(0.8f));
            engine::tween::Scale(tip->transform(), glm::vec3(1.1f), 1)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetId(static_cast<const void*>(tip))
                .SetLink(*tip);
        }
    }
    Timer();
    if (speedDownTimer) SpeedDownTimer();
}

// Forgets the built-up step after a pause in tapping; the train's speed itself is left alone.
void TouchControls::Timer() {
    if (!resetIncreasetimer) return;
    resetIncreasecounter += engine::Time::deltaTime();
    if (resetIncreasecounter > resetIncreaseduration) {
        resetIncreasetimer = false;
        resetIncreasecounter = 0;
        speedIncrease = 0;
        speedUp = true;
    }
}

// Fires once, then stays off until Tap arms it again.
void TouchControls::SpeedDownTimer() {
    speedDownCounter += engine::Time::deltaTime();
    if (speedDownCounter > speedDownDuration) {
        SpeedDown();
        speedDownCounter = 0;
        speedDownTimer = false;
    }
}

void TouchControls::Tap() {
    // A slowdown still running would overwrite the speed set below.
    engine::tween::Kill(static_cast<const void*>(this));
    if (speedUp) {
        // The step itself grows, so taps in quick succession add 1, 2, then 3 times
        // speedIncreaseValue.
        speedIncrease += speedIncreaseValue;
    } else {
        // The step shrinks here until it falls below 2: from 5 with a value of 2 it goes to 3,
        // then 1, and the next tap grows it again.
        speedIncrease -= speedIncreaseValue;
        if (speedIncrease < 2) speedUp = true;
    }
    if (CartManager* carts = CartManager::Instance()) {
        const float next = carts->GetSpeed() + speedIncrease;
        carts->SetSpeed(next >= _maxSpeed ? _maxSpeed : next);
    }
    speedDownCounter = 0;
    resetIncreasecounter = 0;
    speedDownTimer = true;
    resetIncreasetimer = true;
}

// Eases from the current speed to _minSpeed over one second. The goal is fixed when the tween is
// made, and the id is what lets Tap cancel it.
void TouchControls::SpeedDown() {
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    engine::Ref<CartManager> speedOwner(carts);
    engine::tween::To([speedOwner] { return speedOwner ? speedOwner->GetSpeed() : 0.0f; },
                      [speedOwner](float v) {
                          if (speedOwner) speedOwner->SetSpeed(v);
                      },
                      _minSpeed, 1.0f)
        .SetId(static_cast<const void*>(this))
        .SetLink(gameObject());
}

// The closing Tap drops a slowdown aimed at the old minimum, caps the speed at the new maximum and
// arms the timer that leads to the new minimum. It also changes the step as a player's tap would.
void TouchControls::SetSpeedLimits() {
    SetMaxSpeed();
    SetMinSpeed();
    Tap();
}

namespace {
const RailProperties* CurrentRailProperties() {
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    return rail ? &rail->properties : nullptr;
}

// The boosted speed: both limits meet there.
float BoostSpeed(const RailProperties& p) {
    // A fraction from 0 to 1: 0.5 between speeds 4 and 10 gives 7. Without a rocket entry it stays
    // 0, which gives minSpeed.
    float percent = 0;
    if (CartManager* carts = CartManager::Instance())
        if (carts->rocketSpeed) percent = carts->rocketSpeed->RocketSpeedPercent;
    const float t = std::clamp(percent, 0.0f, 1.0f);
    return p.minSpeed + (p.maxSpeed - p.minSpeed) * t;
}
}  // namespace

void TouchControls::SetMaxSpeed() {
    const RailProperties* p = CurrentRailProperties();
    // With no current rail the earlier limit stays in force.
    if (!p) return;
    if (PrefKey::HasAutoClick.IsOn())
        _maxSpeed = p->maxSpeed;
    else if (PrefKey::hasRocket.IsOn())
        _maxSpeed = BoostSpeed(*p);
    else
        _maxSpeed = p->maxSpeed;
}

// With auto click or the rocket this equals the maximum, so the slowdown has nothing to take off a
// train at top speed. Auto click wins when both are on.
void TouchControls::SetMinSpeed() {
    const RailProperties* p = CurrentRailProperties();
    if (!p) return;
    if (PrefKey::HasAutoClick.IsOn())
        _minSpeed = p->maxSpeed;
    else if (PrefKey::hasRocket.IsOn())
        _minSpeed = BoostSpeed(*p);
    else
        _minSpeed = p->minSpeed;
}
