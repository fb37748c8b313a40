// CurrencyUI: the on-screen balance, the one path by which money enters or leaves the store.
#pragma once

#include "platform/object.h"

namespace Orvix::UI::Currency {

class CurrencyUI : public engine::Behaviour {
public:
    void AddMoney(int amount, bool isAnimated);
    void SpendMoney(int amount, bool isAnimated);
};

}  // namespace Orvix::UI::Currency
