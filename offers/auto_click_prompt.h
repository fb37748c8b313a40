// AutoClickPrompt: the auto-click panel, opened and closed as every offer panel is.
#pragma once

#include "offers/offer_prompt_base.h"

class AutoClickPrompt : public OfferPromptBase {};
