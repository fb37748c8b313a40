// AutoClickPromptController: once a run, 140 s into the game, offers auto-click for a video.
#pragma once

#include "core/singleton.h"
#include "offers/offer_common.h"
#include "platform/routine.h"

class AutoClickPromptController
    : public OfferController<Orvix::Utilities::Singleton<AutoClickPromptController>> {
public:
    std::string rocketBoostButtonKey = "prompt_autoCount";
    int DurationText = 0;

    engine::Routine DisplayPromptDelayed(float delay);
    void DisplayPrompt();

    std::string RewardKey() const override { return rocketBoostButtonKey; }
    OfferPromptBase* Panel() const override;

protected:
    void Grant() override;
};
