// LowTierPrompt: the gift-cart panel with the offered cart's picture and level.
#pragma once

#include "offers/offer_prompt_base.h"

#include <vector>

namespace engine {
class Text;
}

class LowTierPrompt : public OfferPromptBase {
public:
    std::vector<engine::Ref<engine::GameObject>> _cartImages;      // index i: a cart of level i + 1
    std::vector<engine::Ref<engine::GameObject>> _miniCartImages;  // the same, small, on the side button
    engine::Ref<engine::Text> _cartText;
    int cartLevel = 0;

    void SetCartImageNText(int cartLv);
    void OpenPanel() override;
    void ClosePanel() override;
};
