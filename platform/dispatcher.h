// Main-thread dispatcher: other threads queue work here; the world drains it in order once per frame.
#pragma once

#include "platform/object.h"

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class Routine;

class Dispatcher {
public:
    using Action = std::function<void()>;

    // Safe from any thread.
    void Enqueue(Action action);
    // Safe from any thread: starts the routine on `owner` on the main thread; dropped if the owner is gone.
    void Enqueue(Ref<Behaviour> owner, Routine routine);
    std::size_t Pending() const;

    // Main thread: runs what was queued before the call; work queued while draining waits a frame.
    void Drain();

private:
    mutable std::mutex _mutex;
    std::deque<Action> _queue;
};

}  // namespace engine
