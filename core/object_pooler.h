// ObjectPooler: ready-made copies of object templates handed out by tag (filled in with the pools).
#pragma once

#include "core/singleton.h"

#include <glm/glm.hpp>

#include <string>

namespace Orvix::Utilities {

class ObjectPooler : public Singleton<ObjectPooler> {
public:
    // The next pooled copy for `tag`, placed at `position`; nothing while no pool exists.
    engine::GameObject* Spawn(const std::string& tag, const glm::vec3& position);
};

}  // namespace Orvix::Utilities
