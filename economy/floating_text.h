// FloatingText: the "$" amount that rises over an earning cart, then returns to its pool.
#pragma once

#include "platform/object.h"

#include <string>

namespace engine {
class TextMesh;
}

namespace Orvix::UI::Currency {

class FloatingText : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> money;

    void PlayMoneyText(float money);

    // "$" and the amount rounded half to even, as a single-precision number in general format.
    static std::string MoneyText(float money);

protected:
    void Awake() override;
};

}  // namespace Orvix::UI::Currency
