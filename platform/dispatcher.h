// Main-thread dispatcher: other threads queue work here; the world drains it in order once per frame.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class Dispatcher {
public:
    using Action = std::function<void()>;

    // Safe from any thread.
    void Enqueue(Action action);
    std::size_t Pending() const;

    // Main thread: runs what was queued before the call; work queued while draining waits a frame.
    void Drain();

private:
    mutable std::mutex _mutex;
    std::deque<Action> _queue;
};

}  // namespace engine
