// Main-thread dispatcher.
#include "platform/dispatcher.h"

#include "platform/routine.h"

#include <memory>

namespace engine {

void Dispatcher::Enqueue(Action action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
}

void Dispatcher::Enqueue(Ref<Behaviour> owner, Routine routine) {
    if (!routine.valid()) return;
    // Actions must be copyable; the routine rides along in a shared box.
    auto box = std::make_shared<Routine>(std::move(routine));
    Enqueue([owner = std::move(owner), box] {
        if (Behaviour* b = owner.get()) b->StartCoroutine(std::move(*box));
    });
}

std::size_t Dispatcher::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void Dispatcher::Drain() {
    std::deque<Action> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    for (auto& action : batch) action();
}

}  // namespace engine
