// AutoClickButton: the auto-click side button, on screen from the start; auto-click ends with its countdown.
#pragma once

#include "offers/offer_common.h"

class AutoClickButton : public BoostSideButton<engine::Behaviour> {
public:
    std::string miniRocketBoostButtonKey = "side_auto";

    void SetButtonVisibility();
    std::string RewardKey() const override { return miniRocketBoostButtonKey; }

protected:
    bool ClickRefused() const override;
    bool RequestFlag() const override { return true; }
    void Grant() override;
    void OnCountdownEnd() override;
    int BoostsSoFar() const override;
};
