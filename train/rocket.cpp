// Rocket: grow-in, riding ahead of the head and behind the tail, part slides, countdown and shrink-away.
#include "train/rocket.h"

#include "control/touch_controls.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "offers/mini_rocket_boost_button.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <algorithm>

namespace {
// Places a front and a back part around the train by moving its own distance along the current
// rail's path at the carts' speed. Start takes the path, the distance and the offsets from the
// train before the first placement. Later slides change just the offsets, blending them inside
// Update towards values read from the head and tail carts. Update also runs the countdown, which
// ends in the shrink and the removal of the object.
Cart* Head() {
    CartManager* m = CartManager::Instance();
    return m && !m->carts.empty() ? m->carts.front().get() : nullptr;
}
Cart* Tail() {
    CartManager* m = CartManager::Instance();
    return m && !m->carts.empty() ? m->carts.back().get() : nullptr;
}
}  // namespace

int Rocket::rocketCount() {
    return PrefKey::rocketCount.Get();
}

// The path and the offsets are set before PathFollow, so the parts already stand on the rail when
// the exhaust starts.
void Rocket::Start() {
    UpdatePath();
    SetDistanceTravelled();
    // Without a train there is no head or tail to size the parts from: they take their plain size.
    const Cart* head = Head();
    const Cart* tail = Tail();
    if (engine::GameObject* front = frontPart.get()) LoadAnim(*front, head ? head->rocketScale : 1.0f);
    if (engine::GameObject* back = backPart.get()) LoadAnim(*back, tail ? tail->rocketScale : 1.0f);
    _rocketTimer = true;
    PathFollow();
    if (engine::ParticleSystem* exhaust = ps.get()) exhaust->Play();
}

// Grows in two steps of 0.3 s, first to 0.75 and then to the given scale. The second step starts
// from the callback, so the part is held by Ref and checked again.
void Rocket::LoadAnim(engine::GameObject& part, float scale) {
    engine::Ref<engine::GameObject> target(part);
    engine::tween::Scale(part.transform(), glm::vec3(0.75f), 0.3f).SetLink(part).OnComplete([target, scale] {
        if (engine::GameObject* p = target.get())
            engine::tween::Scale(p->transform(), glm::vec3(scale), 0.3f).SetLink(*p);
    });
}

// Both offsets are measured from the head's distance. PathFollow adds the front one and subtracts
// the back one: at distance 100 with offsets 3 and 12, the parts sit at 103 and 88.
void Rocket::SetDistanceTravelled() {
    const Cart* head = Head();
    const Cart* tail = Tail();
    if (!head || !tail) return;
    distanceTravelled = head->distanceTravelled;
    frontPartPathOffSet = head->followDistance + head->pathOffSet;
    backPartPathOffSet = tail->followDistance + tail->pathOffSet;
}

void Rocket::UpdatePath() {
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    // Without a rail the path becomes null, and PathFollow then leaves the parts and the distance
    // as they are.
    path = rail ? rail->GetPath() : nullptr;
}

void Rocket::PathFollow() {
    engine::SplinePath* p = path.get();
    if (!p) return;
    CartManager* manager = CartManager::Instance();
    const double speed = manager ? static_cast<double>(manager->GetSpeed()) : 0.0;
    // The distance is accumulated here each frame, not copied from the head; without a cart
    // manager the speed is 0 and the rocket stands still.
    distanceTravelled += speed * static_cast<double>(engine::Time::deltaTime());
    auto place = [&](engine::GameObject* part, double d) {
        if (!part) return;
        part->transform().SetPositionAndRotation(p->GetPointAtDistance(d, _endOfPathInstruction),
                                                 p->GetRotationAtDistance(d, _endOfPathInstruction));
    };
    place(frontPart.get(), distanceTravelled + static_cast<double>(frontPartPathOffSet));
    place(backPart.get(), distanceTravelled - static_cast<double>(backPartPathOffSet));
}

// Parts are placed before the slide changes the offsets, so a new offset shows on the next frame.
void Rocket::Update() {
    FollowSound();
    PathFollow();
    if (_slideTimer) SlideParts();
    if (_rocketTimer) RocketTimer();
}

void Rocket::FollowSound() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    const bool on = PrefKey::HasAudio.Get() > 0;
    // Acts only when the setting and the source disagree; calling Play every frame could restart
    // the sound.
    if (source->isPlaying() == on) return;
    if (on)
        source->Play();
    else
        source->Stop();
}

void Rocket::StartSlide(float duration) {
    _slideDuration = duration;
    _slideCounter = 0;
    _slideTimer = true;
}

void Rocket::SlideAfterNewCar() {
    const Cart* tail = Tail();
    if (!tail) return;
    // Start and end are equal, so the front part holds its offset while the back part slides.
    _firstFrontOffset = _endFrontOffset = frontPartPathOffSet;
    _firstBackOffset = backPartPathOffSet;
    _endBackOffset = tail->endPathOffSet + tail->followDistance;
    StartSlide(0.1f);
}

engine::Routine Rocket::DelayedSlideAfterNewCar() {
    // The rocket may be destroyed during the one-second wait, so it is checked through a Ref
    // before use.
    engine::Ref<Rocket> self(this);
    co_await engine::Wait(1.0);
    if (self) self->SlideAfterNewCar();
}

// Slides both parts to fit the train after a merge, starting from their present offsets, so a
// slide begun during another continues without a jump. It takes 0.1 s when the merged cart is the
// tail and 0.4 s otherwise.
void Rocket::SlideAfterMerge(Cart& mergedCart) {
    const Cart* head = Head();
    const Cart* tail = Tail();
    if (!head || !tail) return;
    _firstFrontOffset = frontPartPathOffSet;
    _endFrontOffset = head->followDistance + head->pathOffSet;
    _firstBackOffset = backPartPathOffSet;
    _endBackOffset = tail->endPathOffSet + tail->followDistance;
    StartSlide(tail == &mergedCart ? 0.1f : 0.4f);
}

engine::Routine Rocket::DelayedSlideAfterMerge(engine::Ref<Cart> mergedCart) {
    engine::Ref<Rocket> self(this);
    co_await engine::Wait(1.0);
    if (!self) co_return;
    if (Cart* merged = mergedCart.get())
        self->SlideAfterMerge(*merged);
    else
        self->SlideAfterNewCar();  // merged away since: only the tail can have moved
}

void Rocket::SlideParts() {
    // Reached on the frame after the counter has run out; it sets the exact end offsets and stops
    // the slide.
    if (_slideCounter >= _slideDuration) {
        frontPartPathOffSet = _endFrontOffset;
        backPartPathOffSet = _endBackOffset;
        _slideTimer = false;
        _slideCounter = 0;
        return;
    }
    _slideCounter += engine::Time::deltaTime();
    const float t = _slideDuration > 0 ? std::clamp(_slideCounter / _slideDuration, 0.0f, 1.0f) : 1.0f;
    // Linear blend: 0.1 s into a 0.4 s slide t is 0.25, so an offset going from 10 to 14 stands at
    // 11.
    frontPartPathOffSet = _firstFrontOffset + (_endFrontOffset - _firstFrontOffset) * t;
    backPartPathOffSet = _firstBackOffset + (_endBackOffset - _firstBackOffset) * t;
}

void Rocket::RocketTimer() {
    CurrentRocketDuration -= engine::Time::deltaTime();
    // The counter keeps falling while the parts shrink; _destroy stops the removal from starting
    // again on each of those frames.
    if (CurrentRocketDuration < 0 && !_destroy) {
        _destroy = true;
        DestroyWithAnim();
    }
}

void Rocket::DestroyWithAnim() {
    // Cleared when the shrink begins, half a second before finish refreshes the boost button.
    PrefKey::hasRocket.Set(0);
    if (engine::GameObject* back = backPart.get())
        engine::tween::Scale(back->transform(), glm::vec3(0), 0.5f).SetLink(*back);
    engine::Ref<Rocket> self(this);
    // The speed limits and the button are refreshed even if the rocket itself is already gone.
    auto finish = [self] {
        if (Rocket* r = self.get()) engine::Destroy(r->gameObject());
        if (auto* touch = TouchControls::Instance()) touch->SetSpeedLimits();
        if (auto* ui = Orvix::UI::UIManager::Instance())
            if (MiniRocketBoostButton* button = ui->miniRocketBoostButton.get())
                button->SetButtonVisibility();
    };
    if (engine::GameObject* front = frontPart.get())
        engine::tween::Scale(front->transform(), glm::vec3(0), 0.5f).SetLink(*front).OnComplete(finish);
    else
        engine::tween::DelayedCall(0.5f, finish);
}
