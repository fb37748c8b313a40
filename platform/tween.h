// Tweens: values animated over time through getters and setters, sequences, eases, loops and ids.
#pragma once

namespace engine {

class TweenManager {
public:
    void Advance(float scaledDeltaTime, float unscaledDeltaTime) {
        (void)scaledDeltaTime;
        (void)unscaledDeltaTime;
    }
};

}  // namespace engine
