// MergeButton: merges the three equal carts nearest the head, paid or for a rewarded video.
#pragma once

#include "economy/price_curves.h"
#include "economy/upgrade_button_kit.h"
#include "offers/rw_manager.h"
#include "platform/object.h"

#include <string>

// Keeps the parts of the merge button and the state of its rewarded request. The merge count is
// read from the store through static accessors, so it is not tied to one component.
class MergeButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Transform> currBg;
    engine::Ref<engine::Transform> rewardedBg;
    engine::Ref<engine::GameObject> _deactiveButton;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinner;
    engine::Ref<engine::Button> currencyButton;
    engine::Ref<engine::Button> rewardedButton;
    // Used for both the request and the check of its result; the two have to match.
    std::string mergeButtonKey = "merge";
    bool rwClicked = false;
    // Gives the next price from the merge count, after the count has been raised.
    Orvix::Economy::MergePrice _mergePrice;
    bool hiding = false;

    static int MergeCount();
    static void SetMergeCount(int count);

    void SetPriceText(int price);
    void SetInteractable(bool b);
    void PlayAnim();

    void MergeCarts();
    void RewardedClick();
    void GiveRewarded(RWCallback result, std::string rewardType, bool flag);
    // Charges nothing and leaves the merge count alone; MergeCarts does both before calling it.
    void MergeReward(bool isReward);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    upgrade_kit::ButtonWiring _wiring;
};
