// SizeUpButton: the upgrade button that moves the train to the next rail.
#pragma once

#include "platform/object.h"

class SizeUpButton : public engine::Behaviour {
public:
    void SetLevelText(int level);
};
