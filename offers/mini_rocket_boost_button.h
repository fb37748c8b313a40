// MiniRocketBoostButton: the rocket boost side button; it slides in once the panel has been shown and
// counts the boost down on its ring.
#pragma once

#include "offers/offer_common.h"

class MiniRocketBoostButton : public BoostSideButton<engine::Behaviour> {
public:
    std::string miniRocketBoostButtonKey = "side_rocket";

    void SetButtonVisibility();
    std::string RewardKey() const override { return miniRocketBoostButtonKey; }

protected:
    bool ClickRefused() const override;
    void Grant() override;
    void OnCountdownEnd() override;
    int BoostsSoFar() const override;
};
