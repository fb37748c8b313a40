// ActiveAfterTime: shows an object once the total play time passes a threshold, and for good after that.
#pragma once

#include "platform/event.h"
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
    // Raised instead of showing `go` the first time, when it has handlers.
    engine::Event<> OnActiveAction;

    bool hasActive() const;

    // Whether objects hidden in audit may show: only with a remote configuration that is not in audit.
    static bool AuditAllowsShowing();

protected:
    void Update() override;
};

}  // namespace Orvix::Utilities
