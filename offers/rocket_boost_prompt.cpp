// RocketBoostPrompt: refused or taken, the same boost stays on offer at the screen edge.
#include "offers/rocket_boost_prompt.h"

#include "core/ui_manager.h"
#include "offers/mini_rocket_boost_button.h"

void RocketBoostPrompt::OpenPanel() {
    if (engine::GameObject* panel = promptPanel.get()) panel->SetActive(true);
    if (engine::GameObject* backdrop = overlay.get()) backdrop->SetActive(true);
}

void RocketBoostPrompt::ClosePanel() {
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (MiniRocketBoostButton* side = ui->miniRocketBoostButton.get()) side->SetButtonVisibility();
    OfferPromptBase::ClosePanel();
}
