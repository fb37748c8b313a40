// BillboardUI: keeps its object turned the way the main camera faces, every frame.
#pragma once

#include "platform/object.h"

namespace Orvix::Utilities {

class BillboardUI : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> camTransform;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Orvix::Utilities
