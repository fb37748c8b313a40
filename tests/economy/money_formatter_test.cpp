// Money texts: the label format, digit counts, the floating "$" text and the plain helpers.
#include "economy/money_formatter.h"
#include "economy/floating_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Orvix::UI::Currency::FloatingText;
using Orvix::UI::Currency::MoneyFormatter;

namespace {

// Compares the money texts with exact strings: the label formatter with its suffix table, the
// digit count, the floating text and the plain helpers. The formatters differ in sign placement,
// decimals and rounding, so an expected string from one does not carry over to another.
TEST(MoneyFormatter, FormatsWithSuffixesAndAtMostTwoDecimals) {
    // The suffix is picked before rounding: 999999 scales to 999.999, rounds to 1000 and keeps its
    // K. Amounts below 1000 end in a space.
    const struct {
        int money;
        const char* text;
    } cases[] = {
        {0, "$0 "},        {7, "$7 "},         {999, "$999 "},       {1000, "$1K"},
        {1500, "$1.5K"},   {999999, "$1000K"}, {1234567, "$1.23M"},  {2147483647, "$2.15B"},
        {-1500, "$-1.5K"}, {-7, "$-7 "},       {INT_MIN, "$-2.15B"}, {1010, "$1.01K"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyFormatter::FormatMoney(c.money), c.text) << c.money;
}

TEST(MoneyFormatter, OwnTableAndNoScalingStep) {
    // The table is indexed by the number of scaling steps: '_' is for none and 'k' for one.
    EXPECT_EQ(MoneyFormatter::FormatMoney(1500, "_k"), "$1.5k");
    EXPECT_EQ(MoneyFormatter::FormatMoney(1500000000, "_k"), "$1.5k");  // suffix index clamped to the table
    EXPECT_EQ(MoneyFormatter::FormatMoney(5, {}, 0), "Error");
    EXPECT_EQ(MoneyFormatter::FormatMoney(INT_MAX, {}, -1), "Error");  // a scale below 1 grows the value
    // A scale of 1 moves one digit per step, so 12345 takes four steps to 1.2345 and reaches the
    // fifth suffix, T.
    EXPECT_EQ(MoneyFormatter::FormatMoney(12345, {}, 1), "$1.23T");
}

TEST(MoneyFormatter, DigitCount) {
    EXPECT_EQ(MoneyFormatter::GetDigit(0), 1);
    EXPECT_EQ(MoneyFormatter::GetDigit(0, 4), 4);
    EXPECT_EQ(MoneyFormatter::GetDigit(9), 1);
    EXPECT_EQ(MoneyFormatter::GetDigit(10), 2);
    EXPECT_EQ(MoneyFormatter::GetDigit(-123), 3);
    EXPECT_EQ(MoneyFormatter::GetDigit(INT_MIN), 10);
}

TEST(FloatingText, RoundsHalfToEvenInGeneralFormat) {
    // Seven significant digits are kept, so an eight-digit amount switches to exponent form. A
    // negative amount that rounds to zero loses its sign.
    const struct {
        float money;
        const char* text;
    } cases[] = {{2.5f, "$2"},         {3.5f, "$4"},          {0.4f, "$0"},
                 {-0.4f, "$0"},        {9999999, "$9999999"}, {12345678, "$1.234568E+07"},
                 {20000000, "$2E+07"}, {1.5e9f, "$1.5E+09"}};
    for (const auto& c : cases) EXPECT_EQ(FloatingText::MoneyText(c.money), c.text) << c.money;
}

TEST(UsefulFunctions, PlainMoneyTexts) {
    using namespace Orvix::Utilities::UsefulFunctions;
    EXPECT_EQ(FormatMoney(999), "999");
    EXPECT_EQ(FormatMoney(1500), "1.5K");
    EXPECT_EQ(FormatMoney(2500000), "2.5M");
    EXPECT_EQ(FormatMoney(3e9), "3B");
    EXPECT_EQ(GetMoneyText(999), "999");
    // Decimals grow with the suffix: one for K, two for M, three for B, so 1.55 becomes 1.6.
    EXPECT_EQ(GetMoneyText(1550), "1.6K");
    EXPECT_EQ(GetMoneyText(-2345678), "-2.35M");
    EXPECT_EQ(GetMoneyText(1234567890), "1.235B");
}

}  // namespace
