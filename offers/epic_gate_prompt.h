// EPICGatePrompt: the epic gate panel, opened and closed as every offer panel is.
#pragma once

#include "offers/offer_prompt_base.h"

class EPICGatePrompt : public OfferPromptBase {};
