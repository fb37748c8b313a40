// RocketBoostPromptController: when and whether the rocket boost offer is shown.
#pragma once

#include "core/singleton.h"
#include "platform/routine.h"

class RocketBoostPromptController : public Orvix::Utilities::Singleton<RocketBoostPromptController> {
public:
    engine::Routine DisplayPromptDelayed(float delay);
    void DisplayPrompt();
};
