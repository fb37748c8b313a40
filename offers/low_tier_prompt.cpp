// LowTierPrompt: closing it leaves the same gift waiting on the side button.
#include "offers/low_tier_prompt.h"

#include "core/ui_manager.h"
#include "offers/mini_low_tier_button.h"
#include "offers/offer_common.h"
#include "platform/text.h"

// Puts the offered cart's level and picture on the gift panel and on the side button's small copy,
// and brings the side button up to date when the panel closes.
void LowTierPrompt::SetCartImageNText(int cartLv) {
    cartLevel = cartLv + 1;
    offer_life::SetParameter(&gameObject(), "cartLevel", cartLevel);
    if (engine::Text* text = _cartText.get()) text->SetText("LEVEL " + std::to_string(cartLv + 1));
    for (auto* list : {&_cartImages, &_miniCartImages})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (engine::GameObject* image = (*list)[i].get())
                image->SetActive(cartLv == static_cast<int>(i) + 1);
}

void LowTierPrompt::OpenPanel() {
    if (engine::GameObject* panel = promptPanel.get()) panel->SetActive(true);
    if (engine::GameObject* backdrop = overlay.get()) backdrop->SetActive(true);
}

void LowTierPrompt::ClosePanel() {
    // The side button refills itself from the saved level and shown flag, so
    // LowTierPromptController::DisplayPrompt must have stored both before the panel closes.
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (MiniLowTierButton* side = ui->miniLowTierButton.get()) side->SetButtonVisibility();
    OfferPromptBase::ClosePanel();
}
