// UIManager: the hub through which the game reaches its interface pieces.
#pragma once

#include "core/singleton.h"

class UpgradeUI;
namespace Orvix::UI::Currency {
class CurrencyUI;
}

namespace Orvix::UI {

class UIManager : public Utilities::Singleton<UIManager> {
public:
    engine::Ref<Currency::CurrencyUI> currencyUI;
    engine::Ref<::UpgradeUI> upgradeUI;

    // The cached piece, looked up in the loaded scenes when empty.
    Currency::CurrencyUI* GetCurrencyUI();
    ::UpgradeUI* GetUpgradeUI();
};

}  // namespace Orvix::UI
