// EPICGatePromptController: the Shark and Dragon buttons open it; a video unlocks the next locked gate of
// that kind.
#pragma once

#include "offers/offer_common.h"
#include "platform/routine.h"
#include "train/specail_flag_type.h"

class EPICGatePromptController : public OfferController<engine::Behaviour> {
public:
    std::string epicGateButtonKey = "EPIC_GATE";
    engine::Ref<engine::GameObject> dragonIcon, dragonText, sharkIcon, sharkText;
    SpecailFlagType _currentType = SpecailFlagType::Dragon;

    void ShowDisplayPrompt(bool isDragon);
    void DisplayPrompt(SpecailFlagType type);

    std::string RewardKey() const override { return epicGateButtonKey; }
    OfferPromptBase* Panel() const override;

protected:
    void Grant() override;
    void Refuse() override;

private:
    engine::Routine DisplayNoThanksDelayed(float delay);
    engine::RoutineHandle _noThanks;
};
