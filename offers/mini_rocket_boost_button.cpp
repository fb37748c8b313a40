// MiniRocketBoostButton: one rocket at a time, so a click during a boost is ignored without a sound.
#include "offers/mini_rocket_boost_button.h"

#include "core/pref_keys.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "train/cart_manager.h"

namespace {
bool RocketRuns() {
    CartManager* carts = CartManager::Instance();
    return carts && carts->HasRocket() == 1;
}
}  // namespace

int MiniRocketBoostButton::BoostsSoFar() const {
    return PrefKey::rocketCount.Get();
}

bool MiniRocketBoostButton::ClickRefused() const {
    return RocketRuns();
}

void MiniRocketBoostButton::Grant() {
    {
        engine::PrefsBatch batch;  // the rocket and its count land together
        if (CartManager* carts = CartManager::Instance()) carts->AddRocket();
        PrefKey::rocketCount.Set(PrefKey::rocketCount.Get() + 1);
    }
    ShowCountdown();
}

void MiniRocketBoostButton::SetButtonVisibility() {
    if (PrefKey::isRocketBoostPromptShown.Get() != 1) return;
    if (!slided) {
        engine::tween::ScaleX(transform(), 1, 0.25f).SetEase(engine::Ease::OutBack).SetLink(gameObject());
        slided = true;
    }
    if (RocketRuns()) ShowCountdown();
}

void MiniRocketBoostButton::OnCountdownEnd() {
    HideCountdown();
    SetRocketTime(offer_life::NextBoostSeconds(PrefKey::rocketCount.Get()));
}
