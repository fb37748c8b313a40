// MiniLowTierButton: offers the last gift cart again from the screen edge until it is taken there.
#pragma once

#include "core/singleton.h"
#include "offers/offer_common.h"

class MiniLowTierButton : public SideButton<Orvix::Utilities::Singleton<MiniLowTierButton>> {
public:
    std::string miniLowTierButtonKey = "side_lowtier";

    void SetButtonVisibility();
    std::string RewardKey() const override { return miniLowTierButtonKey; }

protected:
    void Grant() override;
};
