// Frame time, clocks, the global time scale and the target frame rate of the current world.
#pragma once

namespace engine {

struct TimeState {
    float deltaTime = 0;          // scaled and capped
    float unscaledDeltaTime = 0;  // capped, not scaled
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step length
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;                  // game clock: sum of deltaTime
    double unscaledTime = 0;          // sum of unscaledDeltaTime
    double realtimeSinceStartup = 0;  // real clock: every second that passed, uncapped
    double fixedTime = 0;
    long long frameCount = 0;
    int targetFrameRate = -1;  // -1: the platform's default
};

// Read access to the current world's clocks, named as game code expects them.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();  // game clock in seconds
    static double timeAsDouble();
    static float unscaledTime();
    static double realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
