// IncomeButton: the paid and the rewarded income step.
#include "economy/income_button.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "economy/upgrade_button_kit.h"
#include "economy/upgrade_ui.h"
#include "platform/text.h"

#include <cstdio>

using namespace upgrade_kit;
using Orvix::Economy::GameEconomy;

// Turns a paid click or a rewarded video into one income step. The paid path runs from IncomeClick
// to IncomeReward(false), which charges before it changes anything; the rewarded path goes through
// GiveRewarded to IncomeReward(true), which skips the charge. Level, multiplier and price live in
// the preference store, and the labels only mirror them. Awake has to wire the parts before
// OnEnable binds the buttons.
std::string IncomeLevelText(float x) {
    // Even the largest float takes 39 digits before the point, so 64 bytes hold any value with its
    // prefix and decimal.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "x%.1f", static_cast<double>(x));
    return buffer;
}

int IncomeButton::IncomeLv() {
    return PrefKey::IncomeLv.Get();
}
void IncomeButton::SetIncomeLv(int level) {
    PrefKey::IncomeLv.Set(level);
}

void IncomeButton::Awake() {
    const engine::GameObject& root = gameObject();
    WireCurrencyParts(root, currencyButton, _currencyBG, _price, _deactiveButton);
    WireRewardedParts(root, rewardedButton, _rewardedBG, spinner);
    WirePart(_level, root, kLevel);
    WirePart(rewardedDeactiveButton, root, kRewardedDeactiveButton);
}

void IncomeButton::OnEnable() {
    _wiring.BindRewarded(*this, currencyButton, &IncomeButton::IncomeClick, rewardedButton);
}

void IncomeButton::OnDisable() {
    _wiring.Unbind(currencyButton, rewardedButton);
}

// The multiplier is ignored here; SetLevelText shows it on its own label.
void IncomeButton::SetPriceText(int price, float) {
    SetPriceLabel(_price, price);
}

void IncomeButton::SetLevelText(float x) {
    if (engine::Text* label = _level.get()) label->SetText(IncomeLevelText(x));
}

// Inverted on purpose: the overlay is shown while the button may not be used.
void IncomeButton::SetInteractable(bool b) {
    SetShown(_deactiveButton, !b);
}

void IncomeButton::IncomeClick() {
    PlayClick();
    IncomeReward(false);
}

void IncomeButton::IncomeReward(bool isRewarded) {
    engine::PrefsBatch batch;  // payment, level, multiplier and price land in one commit
    // Paid first: a refused spend leaves level, multiplier and price as they were.
    if (!isRewarded && !Pay(GameEconomy::IncomePrice(), true)) return;
    SetIncomeLv(IncomeLv() + 1);
    const float x = PrefKey::IncomeX.Get() + 0.1f;
    // Stored before SetIncomePrice, which reads the multiplier back from the store.
    PrefKey::IncomeX.Set(x);
    // Priced from the level just raised: a step from 4 to 5 stores the curve's price for 5.
    GameEconomy::SetIncomePrice(incomePrice.CalcultePrice(IncomeLv()));
    SetLevelText(x);
    LightHaptic();
    ClickAnim(isRewarded ? _rewardedBG.get() : _currencyBG.get(), Previous::Stop, false);
    // Balance and price have both changed by now, so the panel checks its buttons last.
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

void IncomeButton::RewardedClick() {
    RewardedPress(rwClicked, incomeButtonKey);
}

void IncomeButton::GiveRewarded(RWCallback result, std::string rewardType, bool) {
    if (RewardedResult(spinner, rwClicked, result, rewardType, incomeButtonKey)) IncomeReward(true);
}
