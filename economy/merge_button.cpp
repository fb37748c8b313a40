// MergeButton: the paid and the rewarded merge.
#include "economy/merge_button.h"

#include "control/tutorial.h"
#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "economy/upgrade_button_kit.h"
#include "offers/spinner_btn.h"
#include "platform/text.h"
#include "train/cart_manager.h"

using namespace upgrade_kit;
using Orvix::Economy::GameEconomy;

int MergeButton::MergeCount() {
    return PrefKey::MergeCount.Get();
}
void MergeButton::SetMergeCount(int count) {
    PrefKey::MergeCount.Set(count);
}

void MergeButton::Awake() {
    const engine::GameObject& root = gameObject();
    WirePart(currencyButton, root, kCurrencyButton);
    WirePart(currBg, root, kCurrencyBG);
    WirePart(_price, root, kPrice);
    WirePart(_deactiveButton, root, kDeactiveButton);
    WirePart(rewardedButton, root, kRewardedButton);
    WirePart(rewardedBg, root, kRewardedBG);
    WirePart(spinner, root, kSpinner);
}

void MergeButton::OnEnable() {
    engine::Ref<MergeButton> self(this);
    if (engine::Button* paid = currencyButton.get())
        _paidToken = paid->onClick.Add([self] {
            if (self) self->MergeCarts();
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

void MergeButton::OnDisable() {
    if (engine::Button* paid = currencyButton.get()) paid->onClick.Remove(_paidToken);
    if (engine::Button* free = rewardedButton.get()) free->onClick.Remove(_rewardedToken);
    if (RWManager* rw = RWManager::Instance()) rw->OnRewardedAdResultCallback.Remove(_resultToken);
    _paidToken = _rewardedToken = _resultToken = 0;
}

void MergeButton::SetPriceText(int price) {
    if (engine::Text* label = _price.get())
        label->SetText(Orvix::UI::Currency::MoneyFormatter::FormatMoney(price));
}

void MergeButton::SetInteractable(bool b) {
    SetShown(_deactiveButton, !b);
}

void MergeButton::PlayAnim() {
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
    if (!MergeAvailable()) return;
    if (!Pay(GameEconomy::MergePrice(), true)) return;
    if (PrefKey::TutorialLv.Get() == 3) {
        PrefKey::TutorialLv.Set(0);
        if (auto* tutorial = Tutorial::Instance()) tutorial->SetTutorial();
    }
    SetMergeCount(MergeCount() + 1);
    GameEconomy::SetMergePrice(_mergePrice.CalcultePrice(MergeCount()));
    MergeReward(false);
}

void MergeButton::MergeReward(bool isReward) {
    CartManager* carts = CartManager::Instance();
    if (!carts) return;
    carts->MergeCar();
    LightHaptic();
    ClickAnim(isReward ? rewardedBg.get() : currBg.get(), Previous::Leave);
}

void MergeButton::RewardedClick() {
    PlayClick();
    if (rwClicked) return;
    rwClicked = true;
    if (RWManager* rw = RWManager::Instance()) rw->ShowRewarded(mergeButtonKey, false);
}

void MergeButton::GiveRewarded(RWCallback result, std::string rewardType, bool) {
    SetShown(spinner, true);
    rwClicked = false;
    if (result != RWCallback::Success || rewardType != mergeButtonKey) return;
    if (!MergeAvailable()) return;
    MergeReward(true);
}
