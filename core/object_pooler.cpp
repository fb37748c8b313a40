// ObjectPooler: pool registration and the rotating hand-out of pooled objects.
#include "core/object_pooler.h"

#include "core/helper.h"

#include <algorithm>

namespace Orvix::Utilities {

namespace pool_detail {

// Keeps a queue of copies for each tag and hands them out in rotation. Awake fills PoolDictionary
// from Pools through AddToPool; the Spawn forms take a copy from SpawnFromPool and then place it,
// and those given a parent without a rotation use SetForward to face the parent's way. A copy
// rejoins the back of its queue the moment it is handed out, so callers return nothing, and a pool
// that is too small hands out copies still in use.
void SetForward(engine::Transform& transform, const glm::vec3& forward) {
    // A direction this short has no usable heading, and normalizing it would divide by almost
    // zero, so the rotation stays as it was.
    if (glm::length(forward) < 1e-6f) return;
    const glm::vec3 dir = glm::normalize(forward);
    // A look rotation needs an up that is not parallel to the direction. For a forward of (0, 1,
    // 0) the dot product is 1, so the z axis stands in.
    const glm::vec3 up =
        std::abs(glm::dot(dir, glm::vec3(0, 1, 0))) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform.SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace pool_detail

void ObjectPooler::Awake() {
    for (const Pool& pool : Pools) AddToPool(pool.Tag, pool.Template, pool.Size);
}

void ObjectPooler::AddToPool(const std::string& tag, const engine::Template& objectTemplate, int count) {
    if (PoolDictionary.contains(tag)) {
        Helper::LogWarning(gameObject().name + ": \"" + tag + "\" Tag has already exists! Skipped.");
        return;
    }
    std::deque<engine::Ref<engine::GameObject>> queue;
    if (objectTemplate.IsValid()) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& copy = engine::Instantiate(objectTemplate, &transform());
            copy.SetActive(false);
            queue.emplace_back(copy);
        }
    } else if (count > 0) {
        Helper::LogWarning(gameObject().name + ": \"" + tag + "\" has no template; its pool is empty.");
    }
    // Registered even when the queue is empty, so the tag is taken and a later AddToPool for it is
    // skipped.
    PoolDictionary.emplace(tag, std::move(queue));
}

engine::GameObject* ObjectPooler::SpawnFromPool(const std::string& tag) {
    auto found = PoolDictionary.find(tag);
    if (found == PoolDictionary.end()) return nullptr;
    auto& queue = found->second;
    // A copy destroyed by someone else drops out rather than being handed out as nothing.
    std::erase_if(queue, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
    if (queue.empty()) return nullptr;
    engine::Ref<engine::GameObject> next = queue.front();
    queue.pop_front();
    next->SetActive(true);
    // With three copies, the fourth call gives the first one again, without switching it off in
    // between.
    queue.push_back(next);
    return next.get();
}

engine::GameObject* ObjectPooler::Spawn(const std::string& tag, const glm::vec3& position) {
    engine::GameObject* object = SpawnFromPool(tag);
    // The copy is already active here, so code that runs on its activation still sees the old
    // position.
    if (object) object->transform().SetPosition(position);
    return object;
}

engine::GameObject* ObjectPooler::Spawn(const std::string& tag, const glm::vec3& position,
                                        const glm::quat& rotation) {
    engine::GameObject* object = SpawnFromPool(tag);
    if (!object) return nullptr;
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    return object;
}

engine::GameObject* ObjectPooler::Spawn(const std::string& tag, engine::Transform* parent) {
    engine::GameObject* object = SpawnFromPool(tag);
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    t.SetParent(parent, true);
    // Zeroed after parenting, so the copy sits at the parent's origin instead of keeping its old
    // place.
    t.SetLocalPosition(glm::vec3(0));
    if (parent) pool_detail::SetForward(t, parent->forward());
    return object;
}

engine::GameObject* ObjectPooler::Spawn(const std::string& tag, const glm::vec3& position,
                                        engine::Transform* parent) {
    engine::GameObject* object = SpawnFromPool(tag);
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    // Set before parenting, so the position is in world space and not an offset from the parent.
    t.SetPosition(position);
    if (parent) pool_detail::SetForward(t, parent->forward());
    t.SetParent(parent, true);
    return object;
}

engine::GameObject* ObjectPooler::Spawn(const std::string& tag, const glm::vec3& position,
                                        const glm::quat& rotation, engine::Transform* parent) {
    engine::GameObject* object = SpawnFromPool(tag);
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    t.SetPositionAndRotation(position, rotation);
    t.SetParent(parent, true);
    return object;
}

}  // namespace Orvix::Utilities
