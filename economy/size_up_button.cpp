// SizeUpButton: the paid move to the next rail, which also completes a level.
#include "economy/size_up_button.h"

#include "core/level_manager.h"
#include "economy/game_economy.h"
#include "economy/upgrade_button_kit.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "train/rail_manager.h"

using namespace upgrade_kit;

void SizeUpButton::Awake() {
    const engine::GameObject& root = gameObject();
    WireCurrencyParts(root, button, _currencyBG, _price, _deactiveButton);
    WirePart(_level, root, kLevel);
    WirePart(_maxText, root, kMax);
}

void SizeUpButton::OnEnable() {
    _wiring.Bind(*this, button, &SizeUpButton::SizeUp);
}

void SizeUpButton::OnDisable() {
    _wiring.Unbind(button);
}

void SizeUpButton::SetPriceText(int price, int level) {
    RailManager* rails = RailManager::Instance();
    const bool more = rails && level < rails->GetRailCount();
    if (more) SetPriceLabel(_price, price);
    SetShown(_price, more);
    SetShown(_maxText, !more);
}

void SizeUpButton::SetLevelText(int level) {
    if (engine::Text* label = _level.get()) label->SetText("LV" + std::to_string(level));
}

bool SizeUpButton::IsMax() const {
    RailManager* rails = RailManager::Instance();
    return !rails || rails->RailIndex() + 1 >= rails->GetRailCount();
}

void SizeUpButton::SetInteractable(bool b) {
    if (engine::Button* paid = button.get()) paid->SetInteractable(b);
    SetShown(_deactiveButton, !b);
}

void SizeUpButton::SizeUp() {
    PlayClick();
    RailManager* rails = RailManager::Instance();
    if (!rails) return;
    // The last rail has nothing to buy; the rail manager would take the money and stay.
    if (IsMax()) return;
    const int price = Orvix::Economy::GameEconomy::SizeUpPrice();
    if (!CanPay(price)) {
        Pay(price, true);  // lets the display refuse it in its own words
        return;
    }
    engine::PrefsBatch batch;  // payment, rail, price and level counters land in one commit
    rails->NextRail();
    LightHaptic();
    ClickAnim(_currencyBG.get(), Previous::Stop);
    Orvix::SceneManagement::LevelManager::InitLevelComplete(0);
}
