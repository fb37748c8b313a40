// Scenery themes: the mix of props and the colours that make each rail its own place.
#pragma once

#include "platform/color.h"

#include <string>

struct SceneryTheme {
    std::string name;
    int trees = 0, conifers = 0, bushes = 0, rocks = 0;
    engine::Color crownA{1}, crownB{1}, rock{1};
    engine::Color stationWall{1}, stationRoof{1};
    float spread = 4;  // how far beyond the loop's bounds props may stand
};
