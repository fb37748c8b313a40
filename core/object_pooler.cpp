// ObjectPooler: no pools are configured yet, so every spawn comes back empty.
#include "core/object_pooler.h"

namespace Orvix::Utilities {

engine::GameObject* ObjectPooler::Spawn(const std::string&, const glm::vec3&) {
    return nullptr;
}

}  // namespace Orvix::Utilities
