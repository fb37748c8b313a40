// SpinnerBtn: the availability gate of a rewarded button; its polling comes with the rewarded gateway.
#pragma once

#include "platform/object.h"

namespace engine {
class Button;
}

namespace Orvix::Utilities {

class SpinnerBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Button> targetBtn;
    engine::Ref<engine::GameObject> adsIcon;
};

}  // namespace Orvix::Utilities
