// The engine's random generator: one stream per process, seedable so tests can replay a draw.
#pragma once

namespace engine {

struct Random {
    static void InitState(unsigned seed);
    // An integer from min to max, never max itself (min when the range is empty).
    static int Range(int min, int max);
    // A float from min to max, either end included.
    static float Range(float min, float max);
    static float value();  // 0 to 1, both included
};

}  // namespace engine
