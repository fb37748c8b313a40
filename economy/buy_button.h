// BuyButton: buys one level-0 cart with money, or a free one for a rewarded video.
#pragma once

#include "economy/upgrade_button_kit.h"
#include "offers/rw_manager.h"
#include "platform/object.h"

#include <string>

class BuyButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Transform> _currencyBG;
    engine::Ref<engine::Transform> _rewardedBG;
    engine::Ref<engine::GameObject> _currencyDeactiveButton;
    engine::Ref<engine::GameObject> _rewardedDeactiveButton;
    engine::Ref<engine::GameObject> maxText;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinner;
    engine::Ref<engine::Button> currencyButton;
    engine::Ref<engine::Button> rewardedButton;
    std::string buyButtonKey = "buy";
    bool rwClicked = false;

    void SetPriceText(int price);
    // b: the rail has room for another cart.
    void SetInteractable(bool b);

    void BuyCart();
    void RewardedClick();
    void GiveRewarded(RWCallback result, std::string rewardType, bool flag);
    void BuyReward(bool isRewarded);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    upgrade_kit::ButtonWiring _wiring;
};
