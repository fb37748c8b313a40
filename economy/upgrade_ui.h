// UpgradeUI: the panel of the four upgrade buttons and the rules of which can be used.
#pragma once

#include "platform/object.h"

class BuyButton;
class MergeButton;
class SizeUpButton;
class IncomeButton;
class CartManager;
namespace Orvix::Utilities {
class ActiveAfterTime;
}

class UpgradeUI : public engine::Behaviour {
public:
    engine::Ref<BuyButton> buyButton;
    engine::Ref<MergeButton> mergeButton;
    engine::Ref<SizeUpButton> sizeButton;
    engine::Ref<IncomeButton> incomeButton;
    engine::Ref<engine::GameObject> ShakeButton;
    engine::Ref<engine::GameObject> DragonButton;
    engine::Ref<Orvix::Utilities::ActiveAfterTime> dragonAfterTime;
    engine::Ref<Orvix::Utilities::ActiveAfterTime> shakeAfterTime;

    void Setup();
    void CheckButtons();

    void SetMergeActive(bool b);
    void SetMergeInteractable(bool b);
    void SetBuyInteractable(bool b);
    void SetSizeInteractable(bool b);
    void SetIncomeInteractable(bool b);

protected:
    void Awake() override;

private:
    // Each button's "not now" cover shrinks as the balance nears its price.
    void ShowPriceProgress(CartManager* carts);
};
