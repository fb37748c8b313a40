// RocketBoostPrompt: the rocket boost panel; closing it brings the side button in.
#pragma once

#include "offers/offer_prompt_base.h"

class RocketBoostPrompt : public OfferPromptBase {
public:
    void OpenPanel() override;
    void ClosePanel() override;
};
