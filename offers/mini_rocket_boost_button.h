// MiniRocketBoostButton: the rocket boost side button; its countdown comes with the rocket offer.
#pragma once

#include "platform/object.h"

namespace engine {
class Text;
}

class MiniRocketBoostButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _timeText;
    void SetButtonVisibility() {}
    void SetRocketTimerFillBar(float) {}
};
