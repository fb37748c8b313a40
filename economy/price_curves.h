// The price assets: one quadratic curve per counted upgrade and the size-up table by rail.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace Orvix::Economy {

// Shared layout of CartPrice, MergePrice and IncomePrice.
struct QuadraticPrice {
    int startPrice = 0;
    int firstPrice = 0;
    int firstIncrease = 0;
    int AmountOfIncrease = 0;

    // Widened and clamped: a long-running counter saturates instead of wrapping to a negative price.
    int CalcultePrice(int counter) const {
        if (counter <= 0) return startPrice;
        const std::int64_t n = counter;
        const std::int64_t pairs = n * (n - 1);  // below 2^62 for any int counter
        std::int64_t growth = 0;
        if (__builtin_mul_overflow(pairs, std::int64_t{AmountOfIncrease}, &growth))
            return AmountOfIncrease > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        const std::int64_t price = std::int64_t{firstPrice} + firstIncrease + growth / 2;
        if (price > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (price < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(price);
    }
};

struct CartPrice : QuadraticPrice {};
struct MergePrice : QuadraticPrice {};
struct IncomePrice : QuadraticPrice {};

struct SizeUpPrice {
    std::vector<int> prices;

    int CalcultePrice(int index) const {
        if (index < 0 || index >= static_cast<int>(prices.size())) return 0;
        return prices[static_cast<std::size_t>(index)];
    }
};

}  // namespace Orvix::Economy
