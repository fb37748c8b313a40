// RocketBoostPromptController: the wait is put off while a merge runs, so the panel never cuts into one.
#include "offers/rocket_boost_prompt_controller.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "offers/mini_rocket_boost_button.h"
#include "offers/rocket_boost_prompt.h"
#include "platform/prefs.h"
#include "train/cart_manager.h"

engine::Routine RocketBoostPromptController::DisplayPromptDelayed(float delay) {
    // Started on another component, so the wait must not outlive this one unseen.
    engine::Ref<RocketBoostPromptController> self(this);
    co_await engine::Wait(delay);
    if (!self) co_return;
    PrefKey::rocketTimerStart.Set(1);
    CartManager* carts = CartManager::Instance();
    if (carts && carts->merging) {
        self->StartCoroutine(self->DisplayPromptDelayed(delay));
        co_return;
    }
    self->DisplayPrompt();
}

OfferPromptBase* RocketBoostPromptController::Panel() const {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->rocketBoostPrompt.get() : nullptr;
}

void RocketBoostPromptController::DisplayPrompt() {
    DurationText = offer_life::NextBoostSeconds(PrefKey::rocketCount.Get());
    {
        engine::PrefsBatch batch;
        PrefKey::isRocketBoostPromptShown.Set(1);
        PrefKey::rocketTimerStart.Set(0);
    }
    ShowPanel("DurationText", DurationText);
}

void RocketBoostPromptController::Grant() {
    engine::PrefsBatch batch;  // the rocket and its count land together
    if (CartManager* carts = CartManager::Instance()) carts->AddRocket();
    PrefKey::rocketCount.Set(PrefKey::rocketCount.Get() + 1);
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (MiniRocketBoostButton* side = ui->miniRocketBoostButton.get()) side->SetButtonVisibility();
}
