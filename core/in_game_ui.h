// InGameUI: the in-game panel; here only the parent of the debug buttons, its panels have no effect.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace Orvix::UI::InGame {

class InGameUI : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> InGameUIPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> fillBar;
    bool isStarted = false;
    bool isContinue = false;
    bool isRetry = false;
    bool isTyringLoadScene = false;
    engine::Event<> OnLevelStart;

    void OpenSuccessPanel() {}
    void OpenFailPanel() {}
    void TapToStart() {}
    void TapToContinue() {}
    void TapToRetry() {}

protected:
    void Start() override { InGameUIPanel = &transform(); }
};

}  // namespace Orvix::UI::InGame
