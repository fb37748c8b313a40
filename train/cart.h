// Cart: one cart of the train; follows the rail path behind the head and earns at every flag.
#pragma once

#include "platform/object.h"
#include "platform/spline_path.h"
#include "train/cart_money.h"

#include <memory>
#include <vector>

class ParticleHolder;
class Stickman;

// Travelled distances are doubles: a train that runs for days passes millions of path units, where a
// float would move carts in steps of a quarter unit and break their spacing. Offsets stay small floats.
class Cart : public engine::Behaviour {
public:
    engine::Ref<engine::SplinePath> path;
    float followDistance = 0;
    float pathOffSet = 0;
    double distanceTravelled = 0;
    engine::EndOfPathInstruction _endOfPathInstruction = engine::EndOfPathInstruction::Loop;

    bool _slideTimer = false;
    float _slideTimerCounter = 0;
    float _slideTimerDuration = 0;
    float startPathOffSet = 0;
    float endPathOffSet = 0;

    bool _mergeTimer = false;
    float _mergeTimerCounter = 0;
    float _mergeTimerDuration = 0.4f;
    float _mergeStartPath = 0;
    engine::Ref<Cart> _mergeTarget;
    bool _mergeTrigger = false;

    int cartLevel = 0;
    engine::Ref<ParticleHolder> particleHolder;
    std::shared_ptr<const CartMoney> cartMoney;
    std::vector<engine::Ref<Stickman>> stickmans;
    float rocketScale = 1;
    bool IsActive = false;
    float moneyMul = 1;

    void Follow();
    void SetSlide(Cart& nextCart, float duration);
    void SlideAnim();
    void SetMerge(Cart* target, bool isTrigger);
    void MergeAnim();
    void ScaleDown(float duration);
    void ScaleUp(float duration);
    void SetParticle();
    void FunAnim(bool isFun, bool rocketAttached);
    void MoneyText();
    void SetMoney(float money);
    void UpdatePath();

    // Where the cart is drawn: `distanceTravelled` − `pathOffSet`, unwrapped.
    double PathDistance() const { return distanceTravelled - static_cast<double>(pathOffSet); }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The path the cart was last placed on: the first placement on a path is a jump, not a run along it.
    const engine::SplinePath* _placedOn = nullptr;
    engine::SplinePath::Cursor _onPath;  // where the last look-up on the path ended
    // The cheer last handed to the passengers (0 or 1; -1 none yet): asked every frame, it seldom changes.
    signed char _cheerShown = -1;
};

// An earning as the whole amount credited: truncated toward zero, saturating at the int range.
int TruncateEarning(float money);
