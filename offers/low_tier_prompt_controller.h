// LowTierPromptController: the first time a merge reaches a new level, offers a gift cart of the level just
// below it for a video.
#pragma once

#include "core/singleton.h"
#include "offers/offer_common.h"

class LowTierPromptController : public OfferController<Orvix::Utilities::Singleton<LowTierPromptController>> {
public:
    std::string lowTierButtonKey = "prompt_lowtier";
    engine::Ref<engine::Text> _miniCartLvText;

    void DisplayPrompt(int cartLv);
    void UpdateMiniCartLvText();

    std::string RewardKey() const override { return lowTierButtonKey; }
    OfferPromptBase* Panel() const override;

protected:
    void Grant() override;
};

namespace low_tier {
// The gift: a cart of the offered level next to the carts of the level above; none when none is left.
void AddLowTierCart();
}  // namespace low_tier
