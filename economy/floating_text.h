// FloatingText: the "$" amount that rises over an earning cart.
#pragma once

#include "platform/object.h"

namespace Orvix::UI::Currency {

class FloatingText : public engine::Behaviour {
public:
    void PlayMoneyText(float money);
};

}  // namespace Orvix::UI::Currency
