// ObjectPooler: ready-made copies of object templates, handed out by tag oldest first in a cycle.
#pragma once

#include "core/singleton.h"
#include "platform/scene.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Orvix::Utilities {

namespace pool_detail {
// Points the transform's forward along `forward` (world up kept where it can be).
void SetForward(engine::Transform& transform, const glm::vec3& forward);
}  // namespace pool_detail

class ObjectPooler : public Singleton<ObjectPooler> {
public:
    struct Pool {
        std::string Tag;
        engine::Template Template;
        int Size = 0;
    };

    std::vector<Pool> Pools;
    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> PoolDictionary;

    void AddToPool(const std::string& tag, const engine::Template& objectTemplate, int count);

    // Each returns nothing (and places nothing) when the tag has no pool or its pool is empty.
    engine::GameObject* Spawn(const std::string& tag, const glm::vec3& position);
    engine::GameObject* Spawn(const std::string& tag, const glm::vec3& position, const glm::quat& rotation);
    engine::GameObject* Spawn(const std::string& tag, engine::Transform* parent);
    engine::GameObject* Spawn(const std::string& tag, const glm::vec3& position, engine::Transform* parent);
    engine::GameObject* Spawn(const std::string& tag, const glm::vec3& position, const glm::quat& rotation,
                              engine::Transform* parent);

    engine::GameObject* SpawnFromPool(const std::string& tag);

protected:
    void Awake() override;
};

}  // namespace Orvix::Utilities
