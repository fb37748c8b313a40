// LookAtCamera: turns its object to the main camera's orientation once, when it starts.
#pragma once

#include "platform/object.h"

namespace engine {
class Camera;
}

class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> _camera;

protected:
    void Start() override;
};
