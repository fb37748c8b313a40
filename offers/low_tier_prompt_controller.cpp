// LowTierPromptController: a newer offer replaces the one waiting on the side button.
#include "offers/low_tier_prompt_controller.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "offers/low_tier_prompt.h"
#include "offers/mini_low_tier_button.h"
#include "platform/prefs.h"
#include "train/cart_manager.h"

// Offers a gift cart of a given level on a panel and adds it to the train once its video succeeds.
// DisplayPrompt saves the level, registers for the result and opens the panel; Grant later reads
// that saved level through AddLowTierCart. The side button works from the same saved keys, so a
// new offer also changes what it shows and grants.
void low_tier::AddLowTierCart() {
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    const int g = PrefKey::lowTierCartLv.Get();
    // With 3 saved, this looks for the first cart of 4 and puts a 3 at its index; -1 means there
    // is no such cart, and nothing is added.
    const int index = carts->GetIndexOfFirstCart(g + 1);
    if (index != -1) carts->AddCartToIndex(index, g);
}

OfferPromptBase* LowTierPromptController::Panel() const {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->lowTierPrompt.get() : nullptr;
}

void LowTierPromptController::UpdateMiniCartLvText() {
    if (engine::Text* text = _miniCartLvText.get())
        text->SetText("LV " + std::to_string(PrefKey::lowTierCartLv.Get() + 1));
}

void LowTierPromptController::DisplayPrompt(int cartLv) {
    if (engine::GameObject* no = _noThanksButton.get()) no->SetActive(true);
    auto* ui = Orvix::UI::UIManager::Instance();
    engine::PrefsBatch batch;
    if (PrefKey::miniLowTierOpen.Get() == 1) {
        if (MiniLowTierButton* side = ui ? ui->miniLowTierButton.get() : nullptr)
            side->gameObject().SetActive(false);
        PrefKey::miniLowTierOpen.Set(0);
    }
    PrefKey::isLowTierPromptShown.Set(1);
    ++stats.shown;
    Register();
    LowTierPrompt* panel = ui ? ui->lowTierPrompt.get() : nullptr;
    if (panel) panel->SetCartImageNText(cartLv);
    // Saved before the label is refreshed, because UpdateMiniCartLvText reads the level back from
    // this key.
    PrefKey::lowTierCartLv.Set(cartLv);
    UpdateMiniCartLvText();
    if (!panel) return;
    InstallActions(*panel);
    panel->OpenPanel();
}

void LowTierPromptController::Grant() {
    {
        engine::PrefsBatch batch;
        low_tier::AddLowTierCart();
    }
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
    _canWatchAd = true;
}
