// MergeButton: the paid and the rewarded merge.
#include "economy/merge_button.h"

#include "control/tutorial.h"
#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "economy/upgrade_button_kit.h"
#include "platform/text.h"
#include "train/cart_manager.h"

using namespace upgrade_kit;
using Orvix::Economy::GameEconomy;

// Handles a merge bought with money or earned by a video. MergeCarts checks that a merge is
// possible, charges, raises the counter and the price, then calls MergeReward; GiveRewarded makes
// the same check and goes straight to MergeReward, leaving counter and price alone. The merge
// itself is done by CartManager.
int MergeButton::MergeCount() {
    return PrefKey::MergeCount.Get();
}
void MergeButton::SetMergeCount(int count) {
    PrefKey::MergeCount.Set(count);
}

void MergeButton::Awake() {
    const engine::GameObject& root = gameObject();
    WireCurrencyParts(root, currencyButton, currBg, _price, _deactiveButton);
    WireRewardedParts(root, rewardedButton, rewardedBg, spinner);
}

void MergeButton::OnEnable() {
    _wiring.BindRewarded(*this, currencyButton, &MergeButton::MergeCarts, rewardedButton);
}

void MergeButton::OnDisable() {
    _wiring.Unbind(currencyButton, rewardedButton);
}

void MergeButton::SetPriceText(int price) {
    SetPriceLabel(_price, price);
}

void MergeButton::SetInteractable(bool b) {
    SetShown(_deactiveButton, !b);
}

void MergeButton::PlayAnim() {
    // Stored tutorial level 3 is the merge step; at other levels this does nothing.
    if (PrefKey::TutorialLv.Get() == 3)
        if (auto* tutorial = Tutorial::Instance()) tutorial->StartMergeTutorial();
}

namespace {
// The overlay only covers the button, so a click can arrive with nothing to merge or a merge still running.
bool MergeAvailable() {
    CartManager* carts = CartManager::Instance();
    return carts && !carts->merging && carts->CheckHasMerge();
}
}  // namespace

void MergeButton::MergeCarts() {
    PlayClick();
    // Tested before Pay, so no money is taken for a merge that cannot start.
    if (!MergeAvailable()) return;
    engine::PrefsBatch batch;  // payment, counter, price and the merged counts land in one commit
    if (!Pay(GameEconomy::MergePrice(), true)) return;
    if (PrefKey::TutorialLv.Get() == 3) {
        // The new level is stored before SetTutorial runs, and only after the payment went
        // through.
        PrefKey::TutorialLv.Set(0);
        if (auto* tutorial = Tutorial::Instance()) tutorial->SetTutorial();
    }
    SetMergeCount(MergeCount() + 1);
    // Uses the raised count: the third merge stores the curve's price for 3.
    GameEconomy::SetMergePrice(_mergePrice.CalcultePrice(MergeCount()));
    MergeReward(false);
}

// Shared last step of both paths; the flag only picks which background is animated, and charging
// stays with the caller.
void MergeButton::MergeReward(bool isReward) {
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    carts->MergeCar();
    LightHaptic();
    ClickAnim(isReward ? rewardedBg.get() : currBg.get(), Previous::Leave);
}

void MergeButton::RewardedClick() {
    RewardedPress(rwClicked, mergeButtonKey);
}

void MergeButton::GiveRewarded(RWCallback result, std::string rewardType, bool) {
    if (!RewardedResult(spinner, rwClicked, result, rewardType, mergeButtonKey)) return;
    // Checked again because the carts may have changed since the video was requested.
    if (!MergeAvailable()) return;
    MergeReward(true);
}
