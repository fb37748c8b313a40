// The shared pieces of the offers: feedback, spinner re-gating, gateway registration and the countdown.
#include "offers/offer_common.h"

#include "feedback/haptic_manager.h"
#include "feedback/sound_ctrl.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "train/cart_manager.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace offer_life {

// Gives the offer controllers and side buttons their shared effects: click feedback, re-gating
// behind a spinner, boost lengths, text parameters, a single gateway registration and the boost
// countdown. A missing sound controller, spinner, text holder or gateway is passed over.
// GatewayListener keeps its gateway and token between Add and Remove, while a running countdown
// lives in its tween, linked to the owner.
void PlayClick() {
    if (auto* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::CLICK);
}

void LightTap() {
    Orvix::Haptic::HapticManager::Haptic(Orvix::Haptic::HapticType::LightImpact);
}

void ShowSpinner(Orvix::Utilities::SpinnerBtn* spinner) {
    if (spinner) spinner->gameObject().SetActive(true);
}

int NextBoostSeconds(int count) {
    CartManager* carts = CartManager::Instance();
    return carts && carts->rocketSpeed ? carts->rocketSpeed->calcTime(count) : 0;
}

void SetParameter(engine::GameObject* holder, const std::string& token, int value) {
    if (!holder) return;
    if (auto* params = holder->GetComponentInChildren<engine::LocalizationParams>(true))
        params->SetParameterValue(token, std::to_string(value));
}

void GatewayListener::Add(ResultHandler handler) {
    if (registered()) return;
    RWManager* gateway = RWManager::Instance();
    // Without a gateway nothing is stored, so a later Add can still register.
    if (!gateway) return;
    // Remembered so that Remove takes the handler off the same gateway it was added to, and so
    // that registered() turns false if that gateway goes away.
    _gateway = gateway;
    _token = gateway->OnRewardedAdResultCallback.Add(
        [handler = std::move(handler)](RWCallback r, std::string type, bool flag) {
            handler(r, type, flag);
        });
}

void GatewayListener::Remove() {
    if (RWManager* gateway = _gateway.get()) gateway->OnRewardedAdResultCallback.Remove(_token);
    _gateway.reset();
    _token = 0;
}

namespace {
// The %g format drops trailing zeros: 30 gives "30" and 12.5 gives "12.5".
std::string GeneralSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}
}  // namespace

void StartCountdown(engine::GameObject& owner, engine::Image* fill, engine::Text* counter, float duration,
                    std::function<void()> done) {
    if (counter) counter->SetText(GeneralSeconds(duration) + "s");
    if (!fill) {
        // No ring to run: the boost still ends on time.
        engine::tween::DelayedCall(duration, std::move(done)).SetLink(owner);
        return;
    }
    // A boost granted again while one counts down runs one countdown, not two that end it early.
    engine::tween::Kill(static_cast<const void*>(fill));
    fill->SetFillAmount(1);
    engine::Ref<engine::Image> bar(fill);
    engine::Ref<engine::Text> text(counter);
    // Shared, so that every copy of the update callback counts down the same value.
    auto left = std::make_shared<float>(duration);
    engine::tween::To([bar] { return bar ? bar->fillAmount() : 0.0f; },
                      [bar](float v) {
                          if (bar) bar->SetFillAmount(v);
                      },
                      0.0f, duration)
        .SetEase(engine::Ease::Linear)
        .SetId(static_cast<const void*>(fill))
        .SetLink(owner)
        .OnUpdate([left, text] {
            *left -= engine::Time::deltaTime();
            // Rounded down and held at 0: with 2.7 seconds left it reads 2s, during the last
            // second 0s, and a frame that overshoots the end does not show -1s.
            if (engine::Text* t = text.get())
                t->SetText(std::to_string(static_cast<int>(std::floor(std::max(0.0f, *left)))) + "s");
        })
        .OnComplete(std::move(done));
}

}  // namespace offer_life
