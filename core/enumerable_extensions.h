// EnumerableExtensions: splitting and lenient parsing of texts, random picks and shuffles of lists.
#pragma once

#include "platform/random.h"

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Orvix::Utilities::EnumerableExtensions {

// Empty pieces stay: "a,,b" gives "a", "", "b".
std::vector<std::string> SplitString(const std::string& save, const std::string& separator);
// The number in `txt`, or `_default`. Numbers use "." whatever the locale.
float Parse_Float(const std::string& txt, float _default = -1);
int Parse_Int(const std::string& txt, int _default = -1);

// A fresh generator seeded from the engine's (0 to 999), so a given size has at most 1000 orders.
inline std::minstd_rand SeededGenerator() {
    return std::minstd_rand(static_cast<unsigned>(engine::Random::Range(0, 1000)) + 1u);
}
inline std::size_t Draw(std::minstd_rand& generator, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

template <class T>
const T& RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    auto generator = SeededGenerator();
    return list[Draw(generator, list.size())];
}
template <class T, std::size_t N>
const T& RandomItem(const T (&array)[N]) {
    auto generator = SeededGenerator();
    return array[Draw(generator, N)];
}

template <class Container>
void Shuffle(Container& items) {
    auto generator = SeededGenerator();
    std::size_t n = std::size(items);
    while (n > 1) {
        const std::size_t k = Draw(generator, n);
        --n;
        using std::swap;
        swap(items[k], items[n]);
    }
}

}  // namespace Orvix::Utilities::EnumerableExtensions
