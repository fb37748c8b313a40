// Main-thread dispatcher.
#include "platform/dispatcher.h"

namespace engine {

void Dispatcher::Enqueue(Action action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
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
