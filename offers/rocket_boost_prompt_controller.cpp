// RocketBoostPromptController: the wait runs; the panel itself comes with the offer.
#include "offers/rocket_boost_prompt_controller.h"

engine::Routine RocketBoostPromptController::DisplayPromptDelayed(float delay) {
    // Started on another component, so the wait must not outlive this one unseen.
    engine::Ref<RocketBoostPromptController> self(this);
    co_await engine::Wait(delay);
    if (self) self->DisplayPrompt();
}

void RocketBoostPromptController::DisplayPrompt() {}
