// GameEconomy and the price assets: balance arithmetic and checks, curve values, saturation.
#include "economy/game_economy.h"
#include "core/pref_keys.h"
#include "economy/price_curves.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using Orvix::Economy::GameEconomy;

namespace {

// Exercises balance arithmetic, price checks, integer clamping and price curves by calling the
// economy code directly, with no game world. The GameEconomy tests share state through the
// preference store: balance and prices are written there and read back through GameEconomy, so the
// fixture sets a null backend before and after each test to keep one test's values out of the
// next. The clamp and curve tests work on plain values and objects and do not touch the store.
class GameEconomyTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::SetBackend(nullptr); }
    void TearDown() override { engine::PlayerPrefs::SetBackend(nullptr); }
};

TEST_F(GameEconomyTest, AdjustClampsAtZeroAndReportsWhetherItRose) {
    const struct {
        float start, amount, balance;
        bool rose;
    } cases[] = {{30, -50, 0, false}, {30, 0, 30, false}, {30, 5, 35, true}, {0, -1, 0, false}};
    // Rose needs a strict increase: adding 0 to 30 still raises the event, but with false. Taking
    // 50 from 30 stops at 0 instead of going to -20.
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetFloat("PlayerMoney", c.start);
        std::optional<std::pair<float, bool>> heard;
        // The lambda writes to this iteration's local, so it has to be removed by its token before
        // the iteration ends; a later adjustment would otherwise write to a dead variable.
        auto token = GameEconomy::OnPlayerMoneyUpdate.Add([&](float v, bool up) { heard = {v, up}; });
        GameEconomy::AdjustPlayerMoney(c.amount);
        GameEconomy::OnPlayerMoneyUpdate.Remove(token);
        EXPECT_EQ(GameEconomy::PlayerMoney(), c.balance) << c.start << " + " << c.amount;
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.balance);
        EXPECT_EQ(heard->second, c.rose);
    }
}

TEST_F(GameEconomyTest, NanAmountLeavesTheBalance) {
    engine::PlayerPrefs::SetFloat("PlayerMoney", 12);
    GameEconomy::AdjustPlayerMoney(std::nanf(""));
    EXPECT_EQ(GameEconomy::PlayerMoney(), 12);
}

TEST_F(GameEconomyTest, SmallEarningsStillCountOnALargeBalance) {
    // Past 2^24 a float balance steps by 32 at 3e8: a lone 5 would round away every time.
    PrefKey::PlayerMoney.Set(3e8f);
    // Each 5 is under half a step, so the total of 5000 only appears if the lost part is carried
    // from call to call. The tolerance is one step.
    for (int i = 0; i < 1000; ++i) GameEconomy::AdjustPlayerMoney(5);
    EXPECT_NEAR(GameEconomy::PlayerMoney(), 3e8 + 5000, 32);
    // A balance written by someone else starts afresh rather than adding an old remainder.
    PrefKey::PlayerMoney.Set(100.0f);
    // 5000 is 156 steps of 32 with 8 left over; carrying that 8 into the new balance would give
    // 109 instead of 101.
    GameEconomy::AdjustPlayerMoney(1);
    EXPECT_FLOAT_EQ(GameEconomy::PlayerMoney(), 101.0f);
    GameEconomy::AdjustPlayerMoney(3.4e38f);
    // The first amount still fits, but the sum of about 6.8e38 is past the float range and has to
    // stop at the maximum rather than become infinity.
    GameEconomy::AdjustPlayerMoney(3.4e38f);
    EXPECT_FLOAT_EQ(GameEconomy::PlayerMoney(), std::numeric_limits<float>::max());
}

TEST_F(GameEconomyTest, BalanceChecksReadTheStoredPrices) {
    EXPECT_EQ(GameEconomy::CartPrice() + GameEconomy::MergePrice() + GameEconomy::IncomePrice() +
                  GameEconomy::SizeUpPrice(),
              0);  // fresh store
    GameEconomy::SetCartPrice(100);
    GameEconomy::SetMergePrice(100);
    GameEconomy::SetIncomePrice(100);
    GameEconomy::SetSizeUpPrice(100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SizeUpPrice"), 100);
    // Half a unit short, so a check that rounded the balance to 100 first would wrongly pass.
    engine::PlayerPrefs::SetFloat("PlayerMoney", 99.5f);
    EXPECT_FALSE(GameEconomy::HasEnoughMoneyForCart());
    EXPECT_FALSE(GameEconomy::HasEnoughMoneyForSizeUp());
    engine::PlayerPrefs::SetFloat("PlayerMoney", 100);
    EXPECT_TRUE(GameEconomy::HasEnoughMoneyForCart());
    EXPECT_TRUE(GameEconomy::HasEnoughMoneyForMerge());
    EXPECT_TRUE(GameEconomy::HasEnoughMoneyForIncome());
    EXPECT_TRUE(GameEconomy::HasEnoughMoneyForSizeUp());
    EXPECT_TRUE(GameEconomy::HasPlayerEnoughMoney(100));
    EXPECT_FALSE(GameEconomy::HasPlayerEnoughMoney(101));
}

TEST(SaturatingInt, ClampsOutOfRangeAndTruncatesInRange) {
    using Orvix::Economy::SaturatingInt;
    EXPECT_EQ(SaturatingInt(12.9), 12);
    EXPECT_EQ(SaturatingInt(-12.9), -12);
    EXPECT_EQ(SaturatingInt(2147483647.0f), INT_MAX);  // the float rounds up past the range
    EXPECT_EQ(SaturatingInt(1e10), INT_MAX);
    EXPECT_EQ(SaturatingInt(-1e10), INT_MIN);
    EXPECT_EQ(SaturatingInt(INFINITY), INT_MAX);
    // NaN fails every ordered comparison, so range checks alone do not catch it, and casting it to
    // int is undefined.
    EXPECT_EQ(SaturatingInt(std::nan("")), 0);
}

TEST(PriceCurves, QuadraticCurveValues) {
    Orvix::Economy::CartPrice curve;
    curve.startPrice = 10;
    curve.firstPrice = 20;
    curve.firstIncrease = 5;
    curve.AmountOfIncrease = 4;
    // Counters of 0 or less give startPrice. From 1 on, the price is 20 + 5 + 4 * n(n-1)/2, so
    // counter 3 gives 25 + 12 = 37.
    const std::pair<int, int> cases[] = {{-3, 10}, {0, 10}, {1, 25}, {2, 29}, {3, 37}, {4, 49}};
    for (auto [counter, price] : cases) EXPECT_EQ(curve.CalcultePrice(counter), price) << counter;
}

TEST(PriceCurves, QuadraticCurveSaturatesInsteadOfWrapping) {
    Orvix::Economy::IncomePrice curve;
    curve.firstPrice = 100;
    curve.AmountOfIncrease = 1000;
    // The product is halved to 1,999,000,000, which fits an int, so only the intermediate value
    // needs a wider type.
    EXPECT_EQ(curve.CalcultePrice(2000), 100 + 1999000000);  // 2000 * 1999 * 1000 overflows 32 bits
    EXPECT_EQ(curve.CalcultePrice(100000), INT_MAX);
    // Here the product is around 4.6e21, beyond 64-bit integers as well, so widening to 64 bits
    // would not be enough.
    EXPECT_EQ(curve.CalcultePrice(INT_MAX), INT_MAX);
    curve.AmountOfIncrease = -1000;
    EXPECT_EQ(curve.CalcultePrice(100000), INT_MIN);
}

TEST(PriceCurves, SizeUpTableByRail) {
    Orvix::Economy::SizeUpPrice table;
    table.prices = {100, 500, 2000};
    // Three prices cover indexes 0 to 2; an index past the end gives 0 instead of reading outside
    // the table.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 500}, {2, 2000}, {3, 0}, {10, 0}};
    for (auto [index, price] : cases) EXPECT_EQ(table.CalcultePrice(index), price) << index;
}

}  // namespace
