// ActiveAfterTime: shows an object once total play time passes a threshold; the timing comes with the
// helpers.
#pragma once

#include "platform/object.h"

#include <limits>
#include <string>

namespace Orvix::Utilities {

class ActiveAfterTime : public engine::Behaviour {
public:
    float AfterTime = std::numeric_limits<float>::max();
    std::string ActiveKey;
    bool hideInAudit = false;
    engine::Ref<engine::GameObject> go;
    bool shouldShow = true;
};

}  // namespace Orvix::Utilities
