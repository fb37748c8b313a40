// RocketBoostPromptController: once a run, a while after the game starts, offers a rocket boost for a video.
#pragma once

#include "core/singleton.h"
#include "offers/offer_common.h"
#include "platform/routine.h"

class RocketBoostPromptController
    : public OfferController<Orvix::Utilities::Singleton<RocketBoostPromptController>> {
public:
    std::string rocketBoostButtonKey = "prompt_rocket";
    int DurationText = 0;

    engine::Routine DisplayPromptDelayed(float delay);
    void DisplayPrompt();

    std::string RewardKey() const override { return rocketBoostButtonKey; }
    OfferPromptBase* Panel() const override;

protected:
    void Grant() override;
};
