// Rocket: the two-part boost that wraps the train and rides its path, counting down its boost.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/spline_path.h"

// Carries the state of a boost that moves beside the carts without being one of them. Path,
// distance and offsets decide where the parts stand, while the slide fields and the countdown
// change over time in Update. After a rail swap, UpdatePath must be called to pick up the new
// path.
class Cart;
namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class Rocket : public engine::Behaviour {
public:
    engine::Ref<engine::SplinePath> path;
    // Added to distanceTravelled for the front part, while the back offset is subtracted, so a
    // larger value moves either part further out.
    float frontPartPathOffSet = 0;
    float backPartPathOffSet = 0;
    double distanceTravelled = 0;  // doubles like the carts': see the note in cart.h
    engine::EndOfPathInstruction _endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    bool _slideTimer = false;
    float _slideCounter = 0;
    float _slideDuration = 0;
    float _firstBackOffset = 0, _endBackOffset = 0, _firstFrontOffset = 0, _endFrontOffset = 0;
    bool _rocketTimer = false;
    // Seconds left. Set it before the first Update: left at 0, the first frame with elapsed time
    // ends the boost.
    float CurrentRocketDuration = 0;
    engine::Ref<engine::GameObject> frontPart, backPart;
    engine::Ref<engine::ParticleSystem> ps;
    bool _destroy = false;
    engine::Ref<engine::AudioSource> audioSource;

    static int rocketCount();

    void SetDistanceTravelled();
    void SlideAfterNewCar();
    engine::Routine DelayedSlideAfterNewCar();
    void SlideAfterMerge(Cart& mergedCart);
    engine::Routine DelayedSlideAfterMerge(engine::Ref<Cart> mergedCart);
    void UpdatePath();
    void PathFollow();

protected:
    void Start() override;
    void Update() override;

private:
    void LoadAnim(engine::GameObject& part, float scale);
    void StartSlide(float duration);
    void SlideParts();
    void RocketTimer();
    void DestroyWithAnim();
    void FollowSound();
};
