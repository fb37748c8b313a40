// GameEconomy: balance arithmetic, balance checks and the price setters.
#include "economy/game_economy.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvix::Economy {

namespace {

// The upgrade panel through the UI hub; nothing while either is absent.
UpgradeUI* Panel() {
    auto* ui = UI::UIManager::Instance();
    return ui ? ui->GetUpgradeUI() : nullptr;
}

}  // namespace

// The result stays within the int range: 3e9 gives 2147483647 and 12.9 gives 12, since the final
// cast drops the fraction.
int SaturatingInt(double value) {
    // NaN compares false with both bounds, so without this test it would fall through to the cast.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float GameEconomy::PlayerMoney() {
    return PrefKey::PlayerMoney.Get();
}
int GameEconomy::CartPrice() {
    return PrefKey::CartPrice.Get();
}
int GameEconomy::MergePrice() {
    return PrefKey::MergePrice.Get();
}
int GameEconomy::IncomePrice() {
    return PrefKey::IncomePrice.Get();
}
int GameEconomy::SizeUpPrice() {
    return PrefKey::SizeUpPrice.Get();
}

// Works in double and splits the result into the stored float and a remainder. At 16777216 floats
// are 2 apart: adding 1 stores 16777216 again and carries 1, and adding another 1 reaches 16777218
// with nothing left to carry.
void GameEconomy::AdjustPlayerMoney(float amount) {
    const float old = PlayerMoney();
    // The remainder belongs to the balance written last; added to a balance set elsewhere it would
    // be stray money.
    if (old != _lastStored) _carry = 0;
    double exact = static_cast<double>(old) + _carry + static_cast<double>(amount);
    float next = 0;
    if (std::isnan(exact)) {
        // A damaged store or a NaN amount must not poison the balance for good.
        next = std::isnan(old) ? 0.0f : old;
        _carry = 0;
    } else {
        // Clamped before the remainder is taken, so an overdraw leaves no debt behind: 5 with a
        // change of -8 stores 0 and carries 0.
        exact = std::clamp(exact, 0.0, static_cast<double>(std::numeric_limits<float>::max()));
        next = static_cast<float>(exact);
        _carry = exact - static_cast<double>(next);
    }
    // Recorded before the event goes out, so a handler that changes the balance again finds it in
    // step with the carry.
    _lastStored = next;
    PrefKey::PlayerMoney.Set(next);
    // The flag compares stored values, so an earning held wholly in the carry is reported as no
    // rise.
    if (OnPlayerMoneyUpdate.HasHandlers()) OnPlayerMoneyUpdate.Invoke(next, next - old > 0);
}

// An exact match is enough. Only the stored balance counts, not the carried remainder.
bool GameEconomy::HasPlayerEnoughMoney(int amount) {
    return PlayerMoney() >= static_cast<float>(amount);
}
bool GameEconomy::HasEnoughMoneyForCart() {
    return HasPlayerEnoughMoney(CartPrice());
}
bool GameEconomy::HasEnoughMoneyForMerge() {
    return HasPlayerEnoughMoney(MergePrice());
}
bool GameEconomy::HasEnoughMoneyForIncome() {
    return HasPlayerEnoughMoney(IncomePrice());
}
bool GameEconomy::HasEnoughMoneyForSizeUp() {
    return HasPlayerEnoughMoney(SizeUpPrice());
}

// The price is stored even when there is no panel or button to show it; only the label refresh is
// skipped.
void GameEconomy::SetCartPrice(int price) {
    PrefKey::CartPrice.Set(price);
    if (UpgradeUI* panel = Panel())
        if (BuyButton* button = panel->buyButton.get()) button->SetPriceText(price);
}
void GameEconomy::SetMergePrice(int price) {
    PrefKey::MergePrice.Set(price);
    if (UpgradeUI* panel = Panel())
        if (MergeButton* button = panel->mergeButton.get()) button->SetPriceText(price);
}
void GameEconomy::SetIncomePrice(int price) {
    PrefKey::IncomePrice.Set(price);
    if (UpgradeUI* panel = Panel())
        if (IncomeButton* button = panel->incomeButton.get())
            button->SetPriceText(price, PrefKey::IncomeX.Get());
}
void GameEconomy::SetSizeUpPrice(int price) {
    PrefKey::SizeUpPrice.Set(price);
    if (UpgradeUI* panel = Panel())
        if (SizeUpButton* button = panel->sizeButton.get())
            button->SetPriceText(price, PrefKey::RailIndex.Get() + 1);
}

}  // namespace Orvix::Economy
