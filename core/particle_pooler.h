// ParticlePooler: ready-made particle effects handed out by tag, optionally switched off once finished.
#pragma once

#include "core/singleton.h"
#include "platform/routine.h"
#include "platform/scene.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {
// Declares a pool of particle effects that are looked up by tag. Pools holds the setup entries,
// PoolDictionary the instances queued under each tag, and _autoDeactivate a flag per tag. The
// Spawn overloads and SpawnFromPool take a tag and return a raw pointer, while the queues
// themselves hold engine::Ref handles.
class ParticleSystem;
}

namespace Orvix::Utilities {

class ParticlePooler : public Singleton<ParticlePooler> {
public:
    struct Pool {
        std::string Tag;
        engine::Template Template;  // carries a particle effect
        int Size = 0;
        bool AutoDeactivate = false;
    };

    std::vector<Pool> Pools;
    // Indexing this map with an unknown tag would insert an empty queue, so a mere check for a tag
    // should use find or contains.
    std::map<std::string, std::deque<engine::Ref<engine::ParticleSystem>>> PoolDictionary;

    void AddToPool(const std::string& tag, const engine::Template& effectTemplate, int count,
                   bool autoDeactivate = false);

    engine::ParticleSystem* Spawn(const std::string& tag, const glm::vec3& position);
    engine::ParticleSystem* Spawn(const std::string& tag, const glm::vec3& position,
                                  const glm::quat& rotation);
    engine::ParticleSystem* Spawn(const std::string& tag, engine::Transform* parent);
    engine::ParticleSystem* Spawn(const std::string& tag, const glm::vec3& position,
                                  engine::Transform* parent);
    engine::ParticleSystem* Spawn(const std::string& tag, const glm::vec3& position,
                                  const glm::quat& rotation, engine::Transform* parent);

    engine::ParticleSystem* SpawnFromPool(const std::string& tag);

protected:
    void Awake() override;

private:
    // The Ref is taken by value so that the coroutine keeps its own handle while suspended; a
    // reference parameter could dangle once the caller has returned.
    engine::Routine Deactivate(engine::Ref<engine::ParticleSystem> effect);
    std::map<std::string, bool> _autoDeactivate;
};

}  // namespace Orvix::Utilities
