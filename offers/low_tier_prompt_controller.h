// LowTierPromptController: the gift-cart offer shown the first time a new cart level is reached.
#pragma once

#include "core/singleton.h"

class LowTierPromptController : public Orvix::Utilities::Singleton<LowTierPromptController> {
public:
    int lastShownLevel = -1;  // the level of the last offer asked for

    void DisplayPrompt(int cartLv);
};
