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

    // Widened so that a long-running counter saturates instead of wrapping to a negative price.
    int CalcultePrice(int counter) const {
        if (counter <= 0) return startPrice;
        const std::int64_t n = counter;
        const std::int64_t price =
            std::int64_t{firstPrice} + firstIncrease + (n * (n - 1) * std::int64_t{AmountOfIncrease}) / 2;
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
