// FlagRewarded: a flag beside the track that a rewarded video unlocks; it pops in with its rail.
#pragma once

#include "offers/rw_manager.h"
#include "platform/object.h"

#include <string>

namespace engine {
class Button;
}
namespace Orvix::Utilities {
class SpinnerBtn;
}

class FlagRewarded : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> beforeRewardedModel;
    engine::Ref<engine::GameObject> afterRewardedModel;
    engine::Ref<engine::Button> rewardedButton;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinnerBtn;
    int flagID = 0;
    std::string flagKey = "flag";
    engine::Ref<engine::GameObject> body;
    bool rwClicked = false;

    std::string RewardKey() const { return flagKey + std::to_string(flagID); }
    bool IsUnlocked() const;

    void StartAnim(float delayTime);
    void ShowRewarded();
    void GiveRewarded(RWCallback result, const std::string& rewardType, bool flag);
    void FlagReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowModels(bool unlocked);
    engine::Event<RWCallback, std::string, bool>::Token _resultToken = 0;
    engine::Ref<RWManager> _gateway;  // the one registered with, so the removal reaches it
};
