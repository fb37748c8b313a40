// UpgradeUI: the panel of the four upgrade buttons.
#pragma once

#include "platform/object.h"

class SizeUpButton;

class UpgradeUI : public engine::Behaviour {
public:
    engine::Ref<SizeUpButton> sizeButton;

    void Setup();
    void CheckButtons();
};
