// Trigger volumes on tagged objects, swept contact detection per physics step, and ray casts.
#pragma once

#include "platform/object.h"

namespace engine {

class Collider : public Behaviour {};

class PhysicsWorld {
public:
    void Step(World&) {}
};

}  // namespace engine
