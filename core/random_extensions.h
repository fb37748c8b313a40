// RandomExtensions: random points, names, chances, colours, directions and weighted picks.
#pragma once

#include "platform/color.h"
#include "platform/random.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvix::Utilities::RandomExtensions {

glm::vec3 GetRandomPositionWithinRectangle(float xMin, float xMax, float yMin, float yMax);
glm::vec3 GetRandomPositionWithinRectangle(const glm::vec3& lowerLeft, const glm::vec3& upperRight);
glm::vec3 GetRandomPositionInLine(const glm::vec3& startPos, const glm::vec3& endPos);
std::string GetRandomName(bool isOnlyMale, bool isRandomGender = true, bool withSurname = false);
std::string GetRandomCityName();
// True when an integer drawn from 0 to chanceMax (never chanceMax) is below chance.
bool TestChance(int chance, int chanceMax = 100);
engine::Color GetRandomColor();
glm::vec3 GetRandomDir();
glm::vec3 GetRandomDirXZ();

// The name tables, for tests and tools.
const std::vector<std::string>& MaleFirstNames();
const std::vector<std::string>& FemaleFirstNames();
const std::vector<std::string>& PlaceNames();

// Probability proportional to the int weight; the first item when the weights sum to 0 or less.
template <class T>
const T& GetWeightedRandomItem(const std::vector<T>& items, const std::vector<int>& weights) {
    if (items.empty()) throw std::out_of_range("Cannot select a weighted item from an empty list");
    std::vector<long long> running;
    long long total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        total += i < weights.size() ? weights[i] : 0;
        running.push_back(total);
    }
    const long long clamped = std::min<long long>(total, 2147483647);
    const long long r = clamped > 0 ? engine::Random::Range(0, static_cast<int>(clamped)) : 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (r < running[i]) return items[i];
    return items.front();
}

}  // namespace Orvix::Utilities::RandomExtensions
