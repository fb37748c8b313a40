// SpinnerBtn: the availability gate of a rewarded button. While no video is ready the button is off and the
// spinner turns; once one is ready the button comes on, its video icon shows and the spinner hides.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class Button;
}

namespace Orvix::Utilities {

class SpinnerBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Button> targetBtn;
    engine::Ref<engine::GameObject> adsIcon;

    // Restarts the spinner and its check.
    void ManualTrigger();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin();
    void Halt();
    engine::Routine Check();
};

}  // namespace Orvix::Utilities
