// FillBar: the gradient set-up and the eased fill animation.
#include "economy/fill_bar.h"

#include "platform/tween.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace Orvix::UI::InGame {

namespace {

struct CornerIds {
    int topLeft, topRight, bottomLeft, bottomRight;
};

// The ids are looked up on the first call and kept. The initialisers must follow the order of the
// fields in CornerIds.
const CornerIds& Corners() {
    static const CornerIds ids{engine::Material::PropertyToID("_TopLeftColor"),
                               engine::Material::PropertyToID("_TopRightColor"),
                               engine::Material::PropertyToID("_BottomLeftColor"),
                               engine::Material::PropertyToID("_BottomRightColor")};
    return ids;
}

}  // namespace

void FillBar::Awake() {
    engine::Image* image = fillImage.get();
    if (!image) return;
    image->SetFillAmount(startFillAmount);
    const CornerIds& ids = Corners();
    // Both left corners take one colour and both right corners the other, so the gradient runs
    // across the bar.
    image->material.SetColor(ids.topLeft, startColor);
    image->material.SetColor(ids.bottomLeft, startColor);
    image->material.SetColor(ids.topRight, endColor);
    image->material.SetColor(ids.bottomRight, endColor);
}

// A reversed bar starts full and empties as the amount grows. The starting fill is shown at once,
// without animation.
void FillBar::SetupFillBar(float maxFill, bool isReverse) {
    startFillAmount = isReverse ? 1.0f : 0.0f;
    endFillAmount = isReverse ? 0.0f : 1.0f;
    maxValue = maxFill;
    if (fillImage) fillImage->SetFillAmount(startFillAmount);
    currentAmount = 0;
}

// The total isn't clamped: with a maximum of 10, an amount of 12 changed by -1 is 11, and the bar
// stays full.
void FillBar::ChangeFillBar(float value, float time) {
    currentAmount += value;
    UpdateFillBar(currentAmount, time);
}

void FillBar::SetFillBar(float value, float time) {
    currentAmount = value;
    UpdateFillBar(value, time);
}

void FillBar::UpdateFillBar(float value, float time) {
    // A zero maximum would mean dividing by zero. The callers have already stored the new amount
    // by then.
    if (maxValue == 0) return;
    engine::Image* image = fillImage.get();
    if (!image) return;
    const float ratio = value / maxValue;
    // Finishes the earlier fill of this image, found through SetTarget below, so two animations
    // don't both write its fill.
    engine::tween::Complete(image);
    // std::clamp would pass NaN through, so it is turned into an empty ratio first.
    const float clamped = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    // For a reversed bar at 3 of 4, this is 1 + (0 - 1) * 0.75 = 0.25.
    const float goal = startFillAmount + (endFillAmount - startFillAmount) * clamped;
    engine::Ref<engine::Image> imageRef(image);
    engine::Ref<FillBar> self(this);
    engine::tween::To([imageRef] { return imageRef ? imageRef->fillAmount() : 0.0f; },
                      [imageRef](float v) {
                          if (imageRef) imageRef->SetFillAmount(v);
                      },
                      goal, time)
        .SetEase(animationCurve)
        .SetTarget(image)
        .SetLink(image->gameObject())
        .OnComplete([self, ratio] {
            // Tests the unclamped ratio, so overshooting the maximum counts as well as reaching
            // it.
            if (self && ratio >= 1 && self->OnComplete) self->OnComplete();
        });
}

}  // namespace Orvix::UI::InGame
