// SelfDestroy: a placeholder that removes its own object as soon as it is created.
#pragma once

#include "platform/object.h"

namespace Orvix::Utilities {

class SelfDestroy : public engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Orvix::Utilities
