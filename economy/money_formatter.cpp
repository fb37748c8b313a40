// MoneyFormatter and the plain money-text helpers.
#include "economy/money_formatter.h"

#include "core/helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Orvix::UI::Currency {

namespace {

// Rounds half away from zero to `decimals` places and writes the shortest fixed form.
std::string FixedTrimmed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (decimals > 0) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

std::string FormatTwoDecimals(double value) {
    return FixedTrimmed(value, 2);
}

int MoneyFormatter::GetDigit(int amount, int count) {
    // Iterative form of the recursive definition: amount / 10 per digit, truncating toward zero.
    if (amount == 0) return count == 0 ? 1 : count;
    while (amount != 0) {
        amount /= 10;
        ++count;
    }
    return count;
}

std::string MoneyFormatter::FormatMoney(int money, std::string_view suffixes, int min) {
    // No whole part has fewer than one digit, so no step can fit; and a scale below 1 would only grow the
    // value past the int range.
    if (min <= 0) return "Error";
    const double scale = static_cast<double>(std::pow(10.0f, static_cast<float>(min)));
    if (suffixes.empty()) suffixes = kDefaultSuffixes;
    const int count = GetDigit(money);
    double value = money;
    for (int i = 0; i < count; ++i) {
        const int whole = static_cast<int>(value);  // |value| never exceeds |money|
        if (GetDigit(whole) <= min) {
            const std::size_t index =
                std::clamp<std::size_t>(static_cast<std::size_t>(i), 0, suffixes.size() - 1);
            return "$" + FormatTwoDecimals(value) + suffixes[index];
        }
        value /= scale;
    }
    return "Error";
}

}  // namespace Orvix::UI::Currency

namespace Orvix::Utilities::UsefulFunctions {

std::string FormatMoney(double money) {
    using helper_detail::NumberText;
    if (money < 1000) return NumberText(money);
    if (money < 1000000) return NumberText(money / 1000) + "K";
    if (money < 1000000000) return NumberText(money / 1000000) + "M";
    return NumberText(money / 1000000000) + "B";
}

std::string GetMoneyText(double money) {
    if (money > 999999999 || money < -999999999) return UI::Currency::FixedTrimmed(money / 1e9, 3) + "B";
    if (money > 999999 || money < -999999) return UI::Currency::FixedTrimmed(money / 1e6, 2) + "M";
    if (money > 999 || money < -999) return UI::Currency::FixedTrimmed(money / 1e3, 1) + "K";
    return helper_detail::NumberText(money);
}

}  // namespace Orvix::Utilities::UsefulFunctions
