// AutoClickButton: the countdown is the boost's only timer, so its end switches auto-click off.
#include "offers/auto_click_button.h"

#include "control/touch_controls.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "platform/prefs.h"
#include "train/cart_manager.h"

namespace {
bool AutoClickRuns() {
    CartManager* carts = CartManager::Instance();
    return carts && carts->HasAutoClick();
}
}  // namespace

int AutoClickButton::BoostsSoFar() const {
    return PrefKey::autoCount.Get();
}

bool AutoClickButton::ClickRefused() const {
    return AutoClickRuns();
}

void AutoClickButton::Grant() {
    {
        engine::PrefsBatch batch;  // the boost and its count land together
        if (CartManager* carts = CartManager::Instance()) carts->ApplyAutoClick();
        PrefKey::autoCount.Set(PrefKey::autoCount.Get() + 1);
    }
    // The countdown shows for a boost taken here too, not only for one taken from the panel.
    SetButtonVisibility();
}

void AutoClickButton::SetButtonVisibility() {
    if (AutoClickRuns()) ShowCountdown();
}

void AutoClickButton::OnCountdownEnd() {
    HideCountdown();
    PrefKey::HasAutoClick.Set(0);
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (engine::GameObject* hand = ui->AutoHandAniGO.get()) hand->SetActive(false);
    if (auto* touch = TouchControls::Instance()) touch->SetSpeedLimits();
    SetRocketTime(offer_life::NextBoostSeconds(PrefKey::autoCount.Get()));
}
