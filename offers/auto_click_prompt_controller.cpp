// AutoClickPromptController: put off while a merge runs; not shown at all while auto-click already runs.
#include "offers/auto_click_prompt_controller.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "offers/auto_click_button.h"
#include "offers/auto_click_prompt.h"
#include "platform/prefs.h"
#include "train/cart_manager.h"

engine::Routine AutoClickPromptController::DisplayPromptDelayed(float delay) {
    // Started on another component, so the wait must not outlive this one unseen.
    engine::Ref<AutoClickPromptController> self(this);
    co_await engine::Wait(delay);
    if (!self) co_return;
    PrefKey::autoClickTimerStart.Set(1);
    CartManager* carts = CartManager::Instance();
    if (carts && carts->merging) {
        self->StartCoroutine(self->DisplayPromptDelayed(delay));
        co_return;
    }
    self->DisplayPrompt();
}

OfferPromptBase* AutoClickPromptController::Panel() const {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->AutoClickPrompt.get() : nullptr;
}

void AutoClickPromptController::DisplayPrompt() {
    CartManager* carts = CartManager::Instance();
    if (carts && carts->HasAutoClick()) return;
    DurationText = offer_life::NextBoostSeconds(PrefKey::autoCount.Get());
    {
        engine::PrefsBatch batch;
        PrefKey::isAutoClickPromptShown.Set(1);
        PrefKey::autoClickTimerStart.Set(0);
    }
    ShowPanel("DurationText", DurationText);
}

void AutoClickPromptController::Grant() {
    {
        engine::PrefsBatch batch;  // the boost and its count land together
        if (CartManager* carts = CartManager::Instance()) carts->ApplyAutoClick();
        PrefKey::autoCount.Set(PrefKey::autoCount.Get() + 1);
    }
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (::AutoClickButton* side = ui->AutoClickButton.get()) side->SetButtonVisibility();
}
