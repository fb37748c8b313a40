// UpgradeUI: stores the prices at start and re-applies the button rules after every change.
#include "economy/upgrade_ui.h"

#include "ads/ad_manager.h"
#include "core/active_after_time.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/game_economy.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_button_kit.h"
#include "offers/mini_low_tier_button.h"
#include "offers/mini_rocket_boost_button.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

using Orvix::Economy::GameEconomy;

namespace {
// Only an empty reference is looked up among the owner's children; one that is already set stays.
template <class T>
void FindBelow(engine::Ref<T>& field, const engine::Component& owner) {
    if (!field) field = owner.GetComponentInChildren<T>(true);
}

// With a timer component, the unlock state and the threshold are handed to it and the button's
// visibility is not touched here. Without one, the button is shown or hidden at once.
void ApplyGate(engine::GameObject* button, Orvix::Utilities::ActiveAfterTime* afterTime, bool has,
               float threshold) {
    if (!button) return;
    if (afterTime) {
        afterTime->shouldShow = has;
        afterTime->AfterTime = threshold;
        return;
    }
    upgrade_kit::SetShown(button, has);
}
}  // namespace

void UpgradeUI::Awake() {
    FindBelow(buyButton, *this);
    FindBelow(mergeButton, *this);
    FindBelow(sizeButton, *this);
    FindBelow(incomeButton, *this);
}

// Computes the merge, income and cart prices from their counters and stores them in GameEconomy.
// CheckButtons comes last because its money tests and covers depend on those prices. A missing
// button or cart manager leaves its price as it was.
void UpgradeUI::Setup() {
    // With firstPrice 100, firstIncrease 20 and AmountOfIncrease 10, a count of 3 gives 100 + 20 +
    // 3 * 2 * 10 / 2 = 150. A count of 0 gives startPrice instead.
    if (MergeButton* merge = mergeButton.get())
        GameEconomy::SetMergePrice(merge->_mergePrice.CalcultePrice(MergeButton::MergeCount()));
    if (IncomeButton* income = incomeButton.get())
        GameEconomy::SetIncomePrice(income->incomePrice.CalcultePrice(IncomeButton::IncomeLv()));
    if (CartManager* carts = CartManager::Instance())
        GameEconomy::SetCartPrice(carts->cartPrice.CalcultePrice(PrefKey::Lv0CartCount.Get()));
    if (IncomeButton* income = incomeButton.get()) income->SetLevelText(PrefKey::IncomeX.Get());
    if (auto* ui = Orvix::UI::UIManager::Instance()) {
        if (MiniRocketBoostButton* rocket = ui->miniRocketBoostButton.get()) rocket->SetButtonVisibility();
        if (MiniLowTierButton* lowTier = ui->miniLowTierButton.get()) lowTier->SetButtonVisibility();
    }
    CheckButtons();
}

// Derives every state anew from the managers and the economy. A missing manager counts as no space
// on the rail or nothing to merge, which disables the button concerned.
void UpgradeUI::CheckButtons() {
    RailManager* rails = RailManager::Instance();
    CartManager* carts = CartManager::Instance();
    // Depends on rail space alone; the balance shows only in the cover that ShowPriceProgress
    // draws.
    SetBuyInteractable(rails && rails->CheckRailHasSpace());
    SizeUpButton* size = sizeButton.get();
    SetSizeInteractable(size && !size->IsMax() && GameEconomy::HasEnoughMoneyForSizeUp());
    SetIncomeInteractable(GameEconomy::HasEnoughMoneyForIncome());
    SetMergeInteractable(GameEconomy::HasEnoughMoneyForMerge() && carts && carts->CheckHasMerge());
    SetMergeActive(carts && carts->CheckHasMerge());
    ShowPriceProgress(carts);
    // Without a rail manager the unlock state is unknown, so both gate buttons keep the state they
    // had.
    if (rails) {
        ApplyGate(ShakeButton.get(), shakeAfterTime.get(), rails->HasUnlockSharkGate(),
                  ADManager::showSharkTime());
        ApplyGate(DragonButton.get(), dragonAfterTime.get(), rails->HasUnlockDragonGate(),
                  ADManager::showDragonTime());
    }
}

void UpgradeUI::ShowPriceProgress(CartManager* carts) {
    using upgrade_kit::ShowPriceProgress;
    if (BuyButton* buy = buyButton.get())
        ShowPriceProgress(buy->_currencyDeactiveButton, GameEconomy::CartPrice());
    // When nothing can be merged, -1 asks for a full cover whatever the balance, since money is
    // not the obstacle.
    if (MergeButton* merge = mergeButton.get())
        ShowPriceProgress(merge->_deactiveButton,
                          carts && carts->CheckHasMerge() ? GameEconomy::MergePrice() : -1);
    if (IncomeButton* income = incomeButton.get())
        ShowPriceProgress(income->_deactiveButton, GameEconomy::IncomePrice());
    // The last rail has no next price to save for, so it passes -1 as well.
    if (SizeUpButton* size = sizeButton.get())
        ShowPriceProgress(size->_deactiveButton, size->IsMax() ? -1 : GameEconomy::SizeUpPrice());
}

// Acts only when b is true and the merge button's hiding flag is set; false does not hide
// anything. Testing the money alone is enough here, because CheckButtons passes true only when a
// merge exists.
void UpgradeUI::SetMergeActive(bool b) {
    if (!b) return;
    MergeButton* merge = mergeButton.get();
    if (!merge || !merge->hiding) return;
    merge->SetInteractable(GameEconomy::HasEnoughMoneyForMerge());
    merge->PlayAnim();
}

void UpgradeUI::SetMergeInteractable(bool b) {
    if (MergeButton* merge = mergeButton.get()) merge->SetInteractable(b);
}
void UpgradeUI::SetBuyInteractable(bool b) {
    if (BuyButton* buy = buyButton.get()) buy->SetInteractable(b);
}
void UpgradeUI::SetSizeInteractable(bool b) {
    if (SizeUpButton* size = sizeButton.get()) size->SetInteractable(b);
}
void UpgradeUI::SetIncomeInteractable(bool b) {
    if (IncomeButton* income = incomeButton.get()) income->SetInteractable(b);
}
