// GameEconomy: the balance and the four stored prices, all kept in the preference store.
#pragma once

#include "platform/event.h"

namespace Orvix::Economy {

class GameEconomy {
public:
    // (new balance, whether it rose).
    static inline engine::Event<float, bool> OnPlayerMoneyUpdate;

    static float PlayerMoney();
    static int CartPrice();
    static int MergePrice();
    static int IncomePrice();
    static int SizeUpPrice();

    // Adds a signed amount; the balance never goes below 0. Only the currency display calls it.
    static void AdjustPlayerMoney(float amount);

    static bool HasPlayerEnoughMoney(int amount);
    static bool HasEnoughMoneyForCart();
    static bool HasEnoughMoneyForMerge();
    static bool HasEnoughMoneyForIncome();
    static bool HasEnoughMoneyForSizeUp();

    // Each stores first, then refreshes the matching button's price label through the UI hub.
    static void SetCartPrice(int price);
    static void SetMergePrice(int price);
    static void SetIncomePrice(int price);
    static void SetSizeUpPrice(int price);

private:
    // The stored balance is a float: past 2^24 an earning smaller than half its step would round
    // away. What rounding leaves out is carried here and added to the next change, so every earning
    // counts. Reset when the stored balance is not the one last written (a reset, another run).
    static inline double _carry = 0;
    static inline float _lastStored = 0;
};

// A float amount as an int, saturating at the int range (NaN reads as 0) instead of the undefined
// out-of-range conversion.
int SaturatingInt(double value);

}  // namespace Orvix::Economy
