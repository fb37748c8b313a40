// RocketSpeed: the boost duration curve shared by the rocket and the auto-click boost.
#pragma once

#include <algorithm>
#include <cmath>

struct RocketSpeed {
    float MinRocketWorkTime = 0;
    float MaxRocketWorkTime = 0;
    float RocketWorkTimeIncrease = 0;
    float RocketPromptDelayTime = 0;
    float RocketSpeedPercent = 0;

    int calcTime(int rocketCount) const {
        float seconds = std::min(MinRocketWorkTime + RocketWorkTimeIncrease * static_cast<float>(rocketCount),
                                 MaxRocketWorkTime);
        return static_cast<int>(std::floor(seconds));
    }
};
