// Main-thread dispatcher.
#include "platform/dispatcher.h"

#include "platform/routine.h"

#include <memory>

namespace engine {

// Queues actions from other threads in an inbox shared with Remote handles, which hold it weakly
// and so return false once the dispatcher is gone; an empty action is ignored and counts as
// success.
bool Dispatcher::Remote::Enqueue(Action action) const {
    if (!action) return true;
    std::shared_ptr<Inbox> inbox = _inbox.lock();
    if (!inbox) return false;
    std::lock_guard lock(inbox->mutex);
    inbox->queue.push_back(std::move(action));
    return true;
}

void Dispatcher::Enqueue(Action action) {
    remote().Enqueue(std::move(action));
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
    std::lock_guard lock(_inbox->mutex);
    return _inbox->queue.size();
}

void Dispatcher::Drain() {
    std::deque<Action> batch;
    {
        // The lock covers only the swap, so running actions may call Enqueue without deadlock;
        // what they add lands in the emptied queue for the next Drain.
        std::lock_guard lock(_inbox->mutex);
        batch.swap(_inbox->queue);
    }
    for (auto& action : batch) action();
}

}  // namespace engine
