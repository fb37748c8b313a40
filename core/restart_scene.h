// RestartScene: a button behaviour that reloads the current level scene.
#pragma once

#include "platform/object.h"

namespace Orvix::SceneManagement {

class RestartScene : public engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Orvix::SceneManagement
