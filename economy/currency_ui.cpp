// CurrencyUI: the balance display is not built yet; earnings and spends arrive here and stop.
#include "economy/currency_ui.h"

namespace Orvix::UI::Currency {

void CurrencyUI::AddMoney(int, bool) {}
void CurrencyUI::SpendMoney(int, bool) {}

}  // namespace Orvix::UI::Currency
