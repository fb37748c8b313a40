// LowTierPromptController: the panel comes with the offers; the level asked for is kept for now.
#include "offers/low_tier_prompt_controller.h"

void LowTierPromptController::DisplayPrompt(int cartLv) {
    lastShownLevel = cartLv;
}
