// AttributionLink: reports the launch and every return from the background to the attribution service.
#pragma once

#include "platform/object.h"

#include <string>

namespace Orvix::Analytics {

class AttributionLink : public engine::Behaviour {
public:
    std::string SdkKey;

    void Connect();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Orvix::Analytics
