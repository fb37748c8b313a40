// AutoClickButton: the auto-click side button; its countdown bar comes with the auto-click offer.
#pragma once

#include "platform/object.h"

namespace engine {
class Text;
}

class AutoClickButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _timeText;
    float lastTimerDuration = 0;  // the length of the last countdown asked for

    void SetButtonVisibility() {}
    void SetRocketTimerFillBar(float duration) { lastTimerDuration = duration; }
};
