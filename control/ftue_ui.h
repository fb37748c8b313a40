// FtueUI: switches the three named gesture guides of the screen on and off.
#pragma once

#include "core/singleton.h"

class FtueUI : public Orvix::Utilities::Singleton<FtueUI> {
public:
    engine::Ref<engine::GameObject> joystickFtue, pathDragDropFtue, dragFtue;

    void JoystickFtue(bool active);
    void DragFtue(bool active);
    void DragDropFtue(bool active);

protected:
    void Awake() override;
};
