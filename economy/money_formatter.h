// MoneyFormatter: the one format of every balance and price label ("$1.5K"), and the digit count.
#pragma once

#include <string>
#include <string_view>

namespace Orvix::UI::Currency {

class MoneyFormatter {
public:
    // Index 0 is a space, so an amount below one thousand is followed by a space.
    static constexpr std::string_view kDefaultSuffixes = " KMBT";

    // An empty suffix table means the default one. Returns "Error" when no scaling step fits (min <= 0).
    static std::string FormatMoney(int money, std::string_view suffixes = {}, int min = 3);
    static int GetDigit(int amount, int count = 0);
};

// "{0:0.##}": at most two decimals, half away from zero, no trailing zeros or point.
std::string FormatTwoDecimals(double value);

}  // namespace Orvix::UI::Currency

namespace Orvix::Utilities::UsefulFunctions {

// Money texts without "$": "1.5K", "2M". No component of the game uses them.
std::string FormatMoney(double money);
std::string GetMoneyText(double money);

}  // namespace Orvix::Utilities::UsefulFunctions
