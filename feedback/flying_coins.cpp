// FlyingCoins: which earnings are big, and the flight through the currency display.
#include "feedback/flying_coins.h"

#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "platform/time.h"
#include "train/cart.h"
#include "train/cart_manager.h"

#include <algorithm>
#include <cmath>

// Decides whether an earning deserves a coin flight and starts it on the currency display.
// OnEarning passes the amount, the balance and UsualEarning to IsBig, then drops the earning while
// the cooldown runs. Update advances that clock in unscaled time.
bool FlyingCoins::IsBig(double amount, double usual, double balance, const FlyingCoinsSettings& s) {
    if (!s.enabled || !(amount > 0)) return false;
    if (s.shareOfBalance > 0 && amount >= static_cast<double>(s.shareOfBalance) * std::max(0.0, balance))
        return true;
    return usual > 0 && s.timesUsualEarning > 0 && amount >= static_cast<double>(s.timesUsualEarning) * usual;
}

// Averages over the carts that have cartMoney, then applies the multiplier: 10 and 20 at
// multiplier 2 give 30. A result of 0 switches off the second test in IsBig.
double FlyingCoins::UsualEarning() {
    CartManager* manager = CartManager::Instance();
    if (!manager) return 0;
    double sum = 0;
    int counted = 0;
    for (auto& ref : manager->carts)
        if (const Cart* cart = ref.get(); cart && cart->cartMoney) {
            sum += cart->cartMoney->money;
            ++counted;
        }
    return counted ? sum / counted * static_cast<double>(manager->IncomeX()) : 0;
}

void FlyingCoins::OnEarning(int amount, double balance, const glm::vec3& worldFrom) {
    if (amount <= 0) return;
    const double earned = static_cast<double>(amount);
    if (!IsBig(earned, UsualEarning(), balance, settings) || _sinceFlight < settings.cooldownSeconds ||
        settings.coins <= 0)
        return;
    auto* ui = Orvix::UI::UIManager::Instance();
    auto* currency = ui ? ui->GetCurrencyUI() : nullptr;
    if (!currency) return;
    // When no coins were sent the cooldown is not restarted, so the next big earning can try at
    // once.
    if (currency->ShowCoinsFrom(worldFrom, settings.coins, settings.flightSeconds) == 0) return;
    _sinceFlight = 0;
    ++_flights;
}

void FlyingCoins::Update() {
    _sinceFlight += engine::Time::unscaledDeltaTime();
}
