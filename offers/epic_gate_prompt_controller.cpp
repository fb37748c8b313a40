// EPICGatePromptController: the no-thanks button waits 2 s, except while there is no configuration or the
// configuration is in audit.
#include "offers/epic_gate_prompt_controller.h"

#include "ads/ad_manager.h"
#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "offers/epic_gate_prompt.h"
#include "train/rail_manager.h"

// Offers an epic gate in a panel. DisplayPrompt stores the gate type, registers the offer, shows
// the matching icon and text and opens the panel; Grant adds a gate of the stored type, while
// Refuse unregisters and closes the panel. The panel is null without a UI manager, so the callers
// here check it.
OfferPromptBase* EPICGatePromptController::Panel() const {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->epicGatePromt.get() : nullptr;
}

void EPICGatePromptController::ShowDisplayPrompt(bool isDragon) {
    DisplayPrompt(isDragon ? SpecailFlagType::Dragon : SpecailFlagType::Shark);
}

engine::Routine EPICGatePromptController::DisplayNoThanksDelayed(float delay) {
    if (engine::GameObject* no = _noThanksButton.get()) no->SetActive(false);
    co_await engine::Wait(delay);
    // Fetched again because the button may have been destroyed during the wait.
    if (engine::GameObject* no = _noThanksButton.get()) no->SetActive(true);
}

void EPICGatePromptController::DisplayPrompt(SpecailFlagType type) {
    ADManager* ads = ADManager::inst.get();
    const bool noWait = !ads || !ads->remoteGameConfig || ads->remoteGameConfig->inAudit;
    // A panel opened again restarts the wait rather than racing an older one.
    if (_noThanks) StopCoroutine(_noThanks);
    _noThanks = StartCoroutine(DisplayNoThanksDelayed(noWait ? 0.0f : 2.0f));
    ++stats.shown;
    Register();
    // Grant takes no type, so it relies on this value from the latest prompt.
    _currentType = type;
    OfferPromptBase* panel = Panel();
    if (panel) InstallActions(*panel);
    // Any type other than Shark shows the dragon pair.
    const bool shark = type == SpecailFlagType::Shark;
    for (auto& o : {dragonIcon, dragonText})
        if (engine::GameObject* g = o.get()) g->SetActive(!shark);
    for (auto& o : {sharkIcon, sharkText})
        if (engine::GameObject* g = o.get()) g->SetActive(shark);
    if (panel) panel->OpenPanel();
}

void EPICGatePromptController::Grant() {
    if (RailManager* rails = RailManager::Instance()) rails->AddEpicGate(_currentType);
    // Comes after AddEpicGate, so the upgrade buttons are checked with the new gate already
    // requested.
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

void EPICGatePromptController::Refuse() {
    ++stats.refused;
    Unregister();
    if (OfferPromptBase* panel = Panel()) panel->ClosePanel();
}
