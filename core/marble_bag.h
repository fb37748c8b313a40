// MarbleBag: draws from the caller's own list without putting back.
#pragma once

#include "platform/random.h"

#include <algorithm>
#include <vector>

namespace Orvix::Utilities {

template <class T>
class MarbleBag {
public:
    explicit MarbleBag(std::vector<T>& list) : marbles(list) {}

    // The default value once the bag is empty.
    T PickRandom() {
        if (marbles.empty()) return T{};
        T picked =
            marbles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(marbles.size())))];
        marbles.erase(std::find(marbles.begin(), marbles.end(), picked));
        return picked;
    }

    std::vector<T>& marbles;
};

}  // namespace Orvix::Utilities
