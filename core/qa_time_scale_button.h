// QATimeScaleButton: cycles the game's speed through x1.5, x2 and back to x1.
#pragma once

#include "platform/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace QA {

class QATimeScaleButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> timeScaleButton;
    engine::Ref<engine::Text> timeScaleTmp;
    int clickCount = 0;

    void ChangeTimeScale();

protected:
    void Awake() override;
};

}  // namespace QA
