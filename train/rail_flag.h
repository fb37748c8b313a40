// RailFlag: a gate the train drives through; the head opens its doors, the tail closes them.
#pragma once

#include "platform/object.h"

namespace Orvix {

class RailFlag : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> leftDoor, rightDoor, lights;
    int doorOpenCount = 0;   // heads that entered, for the report and tests until the doors animate
    int doorCloseCount = 0;  // tails that left

    void DoorAnimStart();
    void DoorAnimStop();
};

}  // namespace Orvix
