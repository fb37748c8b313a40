// Singleton<T>: global access to the one active T of the loaded scenes, without registration.
#pragma once

#include "platform/world.h"

#include <mutex>

namespace Orvix::Utilities {

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The cached T, or the first active T of the loaded scenes when the cache is empty or destroyed.
    // Never creates or removes one; may return nullptr.
    static T* Instance() {
        std::lock_guard lock(_lock);
        if (!_instance) {
            engine::World* world = engine::World::Current();
            _instance = world ? world->FindFirstObjectOfType<T>() : nullptr;
        }
        return _instance.get();
    }

private:
    // One lock and one cache per T.
    static inline std::mutex _lock;
    static inline engine::Ref<T> _instance;
};

}  // namespace Orvix::Utilities
