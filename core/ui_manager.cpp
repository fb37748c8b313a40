// UIManager: on-demand look-ups of the interface pieces.
#include "core/ui_manager.h"

#include "economy/currency_ui.h"
#include "economy/upgrade_ui.h"

namespace Orvix::UI {

Currency::CurrencyUI* UIManager::GetCurrencyUI() {
    if (!currencyUI) currencyUI = world().FindFirstObjectOfType<Currency::CurrencyUI>();
    return currencyUI.get();
}

::UpgradeUI* UIManager::GetUpgradeUI() {
    if (!upgradeUI) upgradeUI = world().FindFirstObjectOfType<::UpgradeUI>();
    return upgradeUI.get();
}

}  // namespace Orvix::UI
