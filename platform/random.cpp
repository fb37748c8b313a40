// The engine's random generator.
#include "platform/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::InitState(unsigned seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Drawn over the closed interval: the generator's largest value maps onto max.
    const double unit = static_cast<double>(Generator()() - Generator().min()) /
                        static_cast<double>(Generator().max() - Generator().min());
    return static_cast<float>(min + (max - min) * unit);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
