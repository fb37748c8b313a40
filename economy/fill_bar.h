// FillBar: a gradient bar that fills towards a maximum over time.
#pragma once

#include "platform/animation_curve.h"
#include "platform/color.h"
#include "platform/object.h"

#include <functional>

namespace engine {
class Image;
}

namespace Orvix::UI::InGame {

class FillBar : public engine::Behaviour {
public:
    // Called when a fill animation ends with the amount at or past maxValue, and again for each
    // later one that does. It may be left empty.
    std::function<void()> OnComplete;
    engine::Ref<engine::Image> fillImage;
    // The image's fill at amount zero; endFillAmount is its fill at maxValue. SetupFillBar
    // overwrites both.
    float startFillAmount = 0;
    float endFillAmount = 1;
    engine::Color startColor{1, 0, 0, 1};
    engine::Color endColor{0, 1, 0, 1};
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float maxValue = 1;
    float currentAmount = 0;

    void SetupFillBar(float maxFill, bool isReverse);
    void ChangeFillBar(float value, float time);
    // Replaces the running amount, where ChangeFillBar adds to it.
    void SetFillBar(float value, float time);

protected:
    void Awake() override;

private:
    void UpdateFillBar(float value, float time);
};

}  // namespace Orvix::UI::InGame
