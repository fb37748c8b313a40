// BuyButton: the paid and the rewarded purchase of a level-0 cart.
#include "economy/buy_button.h"

#include "control/tutorial.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "economy/upgrade_button_kit.h"
#include "economy/upgrade_ui.h"
#include "platform/text.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

using namespace upgrade_kit;
using Orvix::Economy::GameEconomy;

void BuyButton::Awake() {
    const engine::GameObject& root = gameObject();
    WireCurrencyParts(root, currencyButton, _currencyBG, _price, _currencyDeactiveButton);
    WireRewardedParts(root, rewardedButton, _rewardedBG, spinner);
    WirePart(maxText, root, kMax);
    WirePart(_rewardedDeactiveButton, root, kRewardedDeactiveButton);
}

void BuyButton::OnEnable() {
    _wiring.BindRewarded(*this, currencyButton, &BuyButton::BuyCart, rewardedButton);
}

void BuyButton::OnDisable() {
    _wiring.Unbind(currencyButton, rewardedButton);
}

void BuyButton::SetPriceText(int price) {
    SetPriceLabel(_price, price);
}

void BuyButton::SetInteractable(bool b) {
    const bool affordable = GameEconomy::HasEnoughMoneyForCart();
    SetShown(maxText, !b);
    SetShown(_price, b);
    if (engine::Button* paid = currencyButton.get()) paid->SetInteractable(b && affordable);
    SetShown(_currencyDeactiveButton, b && !affordable);
    if (engine::Button* free = rewardedButton.get()) free->SetInteractable(b);
    // The first step of the tutorial keeps the video variant blocked whatever the rail says.
    SetShown(_rewardedDeactiveButton, !b || PrefKey::TutorialLv.Get() == 1);
}

void BuyButton::BuyCart() {
    PlayClick();
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    // A full rail takes no more carts, whatever state the button was left in.
    RailManager* rails = RailManager::Instance();
    if (!rails || !rails->CheckRailHasSpace()) return;
    engine::PrefsBatch batch;  // payment, counter, price and cart land in one commit
    const int count = PrefKey::Lv0CartCount.Get();
    if (!Pay(GameEconomy::CartPrice(), false)) return;
    if (PrefKey::TutorialLv.Get() == 1) {
        PrefKey::TutorialLv.Set(2);
        if (auto* tutorial = Tutorial::Instance()) tutorial->SetTutorial();
    }
    PrefKey::Lv0CartCount.Set(count + 1);
    GameEconomy::SetCartPrice(carts->cartPrice.CalcultePrice(count + 1));
    BuyReward(false);
}

void BuyButton::BuyReward(bool isRewarded) {
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    engine::PrefsBatch batch;
    carts->AddCart();
    LightHaptic();
    ClickAnim(isRewarded ? _rewardedBG.get() : _currencyBG.get(), Previous::Finish);
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

void BuyButton::RewardedClick() {
    RewardedPress(rwClicked, buyButtonKey);
}

void BuyButton::GiveRewarded(RWCallback result, std::string rewardType, bool) {
    if (!RewardedResult(spinner, rwClicked, result, rewardType, buyButtonKey)) return;
    // The video's free cart still needs room on the rail.
    RailManager* rails = RailManager::Instance();
    if (!rails || !rails->CheckRailHasSpace()) return;
    BuyReward(true);
}
