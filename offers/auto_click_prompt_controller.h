// AutoClickPromptController: when and whether the auto-click offer is shown.
#pragma once

#include "core/singleton.h"
#include "platform/routine.h"

class AutoClickPromptController : public Orvix::Utilities::Singleton<AutoClickPromptController> {
public:
    engine::Routine DisplayPromptDelayed(float delay);
    void DisplayPrompt();
};
