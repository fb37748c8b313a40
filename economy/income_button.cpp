// IncomeButton: the paid and the rewarded income step.
#include "economy/income_button.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "economy/upgrade_button_kit.h"
#include "economy/upgrade_ui.h"
#include "offers/spinner_btn.h"
#include "platform/text.h"

#include <cstdio>

using namespace upgrade_kit;
using Orvix::Economy::GameEconomy;

std::string IncomeLevelText(float x) {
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
    WirePart(currencyButton, root, kCurrencyButton);
    WirePart(_currencyBG, root, kCurrencyBG);
    WirePart(_price, root, kPrice);
    WirePart(_level, root, kLevel);
    WirePart(_deactiveButton, root, kDeactiveButton);
    WirePart(rewardedButton, root, kRewardedButton);
    WirePart(_rewardedBG, root, kRewardedBG);
    WirePart(spinner, root, kSpinner);
    WirePart(rewardedDeactiveButton, root, kRewardedDeactiveButton);
}

void IncomeButton::OnEnable() {
    engine::Ref<IncomeButton> self(this);
    if (engine::Button* paid = currencyButton.get())
        _paidToken = paid->onClick.Add([self] {
            if (self) self->IncomeClick();
        });
    if (engine::Button* free = rewardedButton.get())
        _rewardedToken = free->onClick.Add([self] {
            if (self) self->RewardedClick();
        });
    if (RWManager* rw = RWManager::Instance())
        _resultToken = rw->OnRewardedAdResultCallback.Add([self](RWCallback r, std::string key, bool flag) {
            if (self) self->GiveRewarded(r, std::move(key), flag);
        });
}

void IncomeButton::OnDisable() {
    if (engine::Button* paid = currencyButton.get()) paid->onClick.Remove(_paidToken);
    if (engine::Button* free = rewardedButton.get()) free->onClick.Remove(_rewardedToken);
    if (RWManager* rw = RWManager::Instance()) rw->OnRewardedAdResultCallback.Remove(_resultToken);
    _paidToken = _rewardedToken = _resultToken = 0;
}

void IncomeButton::SetPriceText(int price, float) {
    if (engine::Text* label = _price.get())
        label->SetText(Orvix::UI::Currency::MoneyFormatter::FormatMoney(price));
}

void IncomeButton::SetLevelText(float x) {
    if (engine::Text* label = _level.get()) label->SetText(IncomeLevelText(x));
}

void IncomeButton::SetInteractable(bool b) {
    SetShown(_deactiveButton, !b);
}

void IncomeButton::IncomeClick() {
    PlayClick();
    IncomeReward(false);
}

void IncomeButton::IncomeReward(bool isRewarded) {
    // Paid first: a refused spend leaves level, multiplier and price as they were.
    if (!isRewarded && !Pay(GameEconomy::IncomePrice(), true)) return;
    SetIncomeLv(IncomeLv() + 1);
    const float x = PrefKey::IncomeX.Get() + 0.1f;
    PrefKey::IncomeX.Set(x);
    GameEconomy::SetIncomePrice(incomePrice.CalcultePrice(IncomeLv()));
    SetLevelText(x);
    LightHaptic();
    ClickAnim(isRewarded ? _rewardedBG.get() : _currencyBG.get(), Previous::Stop, false);
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

void IncomeButton::RewardedClick() {
    PlayClick();
    if (rwClicked) return;
    rwClicked = true;
    if (RWManager* rw = RWManager::Instance()) rw->ShowRewarded(incomeButtonKey, false);
}

void IncomeButton::GiveRewarded(RWCallback result, std::string rewardType, bool) {
    SetShown(spinner, true);
    rwClicked = false;
    if (result == RWCallback::Success && rewardType == incomeButtonKey) IncomeReward(true);
}
