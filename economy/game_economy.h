// GameEconomy: the balance and the four stored prices, all kept in the preference store.
#pragma once

namespace Orvix::Economy {

class GameEconomy {
public:
    static int SizeUpPrice();
    static void SetSizeUpPrice(int price);
};

}  // namespace Orvix::Economy
