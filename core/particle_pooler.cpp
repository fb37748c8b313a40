// ParticlePooler: pool registration, the rotating hand-out and the switch-off of finished effects.
#include "core/particle_pooler.h"

#include "core/better_wait_for_seconds.h"
#include "core/helper.h"
#include "core/object_pooler.h"
#include "platform/particles.h"

#include <cmath>

namespace Orvix::Utilities {

// Pools particle effects by tag, plays them on hand-out and switches finished ones off. Awake
// registers each entry of Pools through AddToPool, which also records whether the tag switches
// itself off. The Spawn forms go through SpawnFromPool, which activates, requeues and plays the
// next effect, and may start Deactivate to watch it; only then do they place it. Effects rejoin
// the queue at once, so one that is still playing can be handed out again.
void ParticlePooler::Awake() {
    for (const Pool& pool : Pools) AddToPool(pool.Tag, pool.Template, pool.Size, pool.AutoDeactivate);
}

void ParticlePooler::AddToPool(const std::string& tag, const engine::Template& effectTemplate, int count,
                               bool autoDeactivate) {
    if (PoolDictionary.contains(tag)) {
        Helper::LogWarning(gameObject().name + ": \"" + tag + "\" Tag has already exists! Skipped.");
        return;
    }
    std::deque<engine::Ref<engine::ParticleSystem>> queue;
    // An invalid template skips the loop without a warning, and the tag is still registered with
    // an empty queue.
    for (int i = 0; effectTemplate.IsValid() && i < count; ++i) {
        engine::GameObject& copy = engine::Instantiate(effectTemplate, &transform());
        copy.SetActive(false);
        // A copy without an effect is left out of the queue but stays as an inactive child, so the
        // pool can end up smaller than count.
        if (auto* effect = copy.GetComponent<engine::ParticleSystem>())
            queue.emplace_back(effect);
        else
            Helper::LogWarning(gameObject().name + ": \"" + tag + "\" template carries no particle effect.");
    }
    PoolDictionary.emplace(tag, std::move(queue));
    _autoDeactivate[tag] = autoDeactivate;
}

engine::ParticleSystem* ParticlePooler::SpawnFromPool(const std::string& tag) {
    auto found = PoolDictionary.find(tag);
    // An unknown tag is logged, while a known tag with an empty queue returns null silently.
    if (found == PoolDictionary.end()) {
        Helper::Log("\"" + tag + "\" tag doesn't exist!");
        return nullptr;
    }
    auto& queue = found->second;
    // Effects destroyed elsewhere leave the queue here; otherwise the front could be a dead
    // reference and the calls below would fail.
    std::erase_if(queue, [](const engine::Ref<engine::ParticleSystem>& ref) { return !ref; });
    if (queue.empty()) return nullptr;
    engine::Ref<engine::ParticleSystem> next = queue.front();
    queue.pop_front();
    next->gameObject().SetActive(true);
    queue.push_back(next);

    next->Play();
    // A looping effect does not finish by itself, so it gets no watcher. The coroutine runs on
    // this pooler, hence the check that it is active; an effect without a watcher stays active
    // after it ends.
    if (_autoDeactivate[tag] && !next->main.loop && isActiveAndEnabled()) StartCoroutine(Deactivate(next));
    return next.get();
}

engine::Routine ParticlePooler::Deactivate(engine::Ref<engine::ParticleSystem> effect) {
    // The waits run about 0.5, 1.41, 2.67, 6.3 and 81 seconds, putting the checks near 0.5, 1.9,
    // 4.6, 10.9 and 92 seconds. An effect that ends after one second is therefore switched off at
    // about 1.9.
    float wait = 0.5f;
    while (effect && effect->isPlaying()) {
        co_await BetterWaitForSeconds::WaitRealtime(wait);
        // The effect may have been destroyed during the wait, so it is tested again before use.
        if (!effect) co_return;
        if (effect->isStopped()) effect->gameObject().SetActive(false);
        // Deliberately steep: the checks thin out fast, so a long effect is left to the next hand-out.
        wait = std::pow(2.0f, wait);
    }
}

engine::ParticleSystem* ParticlePooler::Spawn(const std::string& tag, const glm::vec3& position) {
    engine::ParticleSystem* effect = SpawnFromPool(tag);
    if (effect) effect->transform().SetPosition(position);
    return effect;
}

engine::ParticleSystem* ParticlePooler::Spawn(const std::string& tag, const glm::vec3& position,
                                              const glm::quat& rotation) {
    engine::ParticleSystem* effect = SpawnFromPool(tag);
    if (!effect) return nullptr;
    effect->transform().SetPosition(position);
    effect->transform().SetRotation(rotation);
    return effect;
}

engine::ParticleSystem* ParticlePooler::Spawn(const std::string& tag, engine::Transform* parent) {
    engine::ParticleSystem* effect = SpawnFromPool(tag);
    if (!effect) return nullptr;
    engine::Transform& t = effect->transform();
    t.SetParent(parent, true);
    // Local, so the effect lands on the parent's origin; the forms that take a position set it in
    // world space before parenting.
    t.SetLocalPosition(glm::vec3(0));
    if (parent) pool_detail::SetForward(t, parent->forward());
    return effect;
}

engine::ParticleSystem* ParticlePooler::Spawn(const std::string& tag, const glm::vec3& position,
                                              engine::Transform* parent) {
    engine::ParticleSystem* effect = SpawnFromPool(tag);
    if (!effect) return nullptr;
    engine::Transform& t = effect->transform();
    t.SetPosition(position);
    if (parent) pool_detail::SetForward(t, parent->forward());
    t.SetParent(parent, true);
    return effect;
}

engine::ParticleSystem* ParticlePooler::Spawn(const std::string& tag, const glm::vec3& position,
                                              const glm::quat& rotation, engine::Transform* parent) {
    engine::ParticleSystem* effect = SpawnFromPool(tag);
    if (!effect) return nullptr;
    engine::Transform& t = effect->transform();
    t.SetPositionAndRotation(position, rotation);
    t.SetParent(parent, true);
    return effect;
}

}  // namespace Orvix::Utilities
