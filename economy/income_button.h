// IncomeButton: raises the income multiplier by 0.1, paid or for a rewarded video.
#pragma once

#include "economy/price_curves.h"
#include "economy/upgrade_button_kit.h"
#include "offers/rw_manager.h"
#include "platform/object.h"

#include <string>

// Keeps the parts of the income button and the state that links a video request to its result. The
// level and multiplier are not fields: the static accessors and the step read them from the store.
class IncomeButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Transform> _currencyBG;
    engine::Ref<engine::Transform> _rewardedBG;
    engine::Ref<engine::GameObject> _deactiveButton;
    engine::Ref<engine::GameObject> rewardedDeactiveButton;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinner;
    engine::Ref<engine::Button> currencyButton;
    engine::Ref<engine::Button> rewardedButton;
    // Passed both with the request and with the check of the result, so the two must use the same
    // key.
    std::string incomeButtonKey = "income";
    bool rwClicked = false;
    Orvix::Economy::IncomePrice incomePrice;

    static int IncomeLv();
    static void SetIncomeLv(int level);

    // The second argument lets the price setter hand over the multiplier; the definition leaves it
    // unused.
    void SetPriceText(int price, float x = 0);
    void SetLevelText(float x);
    void SetInteractable(bool b);

    void IncomeClick();
    void RewardedClick();
    void GiveRewarded(RWCallback result, std::string rewardType, bool flag);
    void IncomeReward(bool isRewarded);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Bound in OnEnable and released in OnDisable; the two calls must stay paired.
    upgrade_kit::ButtonWiring _wiring;
};

// "x" and the multiplier with one decimal: x1.0, x1.3, x12.0.
std::string IncomeLevelText(float x);
