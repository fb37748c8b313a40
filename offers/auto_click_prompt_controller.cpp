// AutoClickPromptController: the wait runs; the panel itself comes with the offer.
#include "offers/auto_click_prompt_controller.h"

engine::Routine AutoClickPromptController::DisplayPromptDelayed(float delay) {
    // Started on another component, so the wait must not outlive this one unseen.
    engine::Ref<AutoClickPromptController> self(this);
    co_await engine::Wait(delay);
    if (self) self->DisplayPrompt();
}

void AutoClickPromptController::DisplayPrompt() {}
