// FloatingText: shows nothing until the world-space text exists.
#include "economy/floating_text.h"

namespace Orvix::UI::Currency {

void FloatingText::PlayMoneyText(float) {}

}  // namespace Orvix::UI::Currency
