// MiniLowTierButton: its keys bring it back with the same level after a restart.
#include "offers/mini_low_tier_button.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "offers/low_tier_prompt.h"
#include "offers/low_tier_prompt_controller.h"
#include "platform/prefs.h"
#include "platform/tween.h"

void MiniLowTierButton::SetButtonVisibility() {
    if (PrefKey::isLowTierPromptShown.Get() == 1) {
        if (auto* offer = LowTierPromptController::Instance()) offer->UpdateMiniCartLvText();
        // After a restart the small picture comes back with the level.
        if (auto* ui = Orvix::UI::UIManager::Instance())
            if (LowTierPrompt* panel = ui->lowTierPrompt.get())
                panel->SetCartImageNText(PrefKey::lowTierCartLv.Get());
        gameObject().SetActive(true);
        PrefKey::miniLowTierOpen.Set(1);
        engine::tween::ScaleX(transform(), 1, 0.25f).SetEase(engine::Ease::OutBack).SetLink(gameObject());
        return;
    }
    gameObject().SetActive(false);
    PrefKey::miniLowTierOpen.Set(0);
}

void MiniLowTierButton::Grant() {
    engine::PrefsBatch batch;  // the cart and the used-up offer land together
    low_tier::AddLowTierCart();
    gameObject().SetActive(false);
    PrefKey::miniLowTierOpen.Set(0);
    PrefKey::isLowTierPromptShown.Set(0);
}
