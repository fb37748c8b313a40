// Main-thread dispatcher: other threads queue work here; the world drains it in order once per frame.
#pragma once

#include "platform/object.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class Routine;

class Dispatcher {
    struct Inbox {
        std::mutex mutex;
        std::deque<std::function<void()>> queue;
    };

public:
    using Action = std::function<void()>;

    // A handle a worker may keep beyond the dispatcher's life: posting after the dispatcher is gone
    // drops the action instead of touching freed memory.
    class Remote {
    public:
        Remote() = default;
        // Safe from any thread. False when the action was dropped (no dispatcher any more).
        bool Enqueue(Action action) const;
        explicit operator bool() const { return !_inbox.expired(); }

    private:
        friend class Dispatcher;
        explicit Remote(std::weak_ptr<Inbox> inbox) : _inbox(std::move(inbox)) {}
        std::weak_ptr<Inbox> _inbox;
    };

    // Safe from any thread.
    void Enqueue(Action action);
    // Safe from any thread: starts the routine on `owner` on the main thread; dropped if the owner is gone.
    void Enqueue(Ref<Behaviour> owner, Routine routine);
    std::size_t Pending() const;
    Remote remote() const { return Remote(_inbox); }

    // Main thread: runs what was queued before the call; work queued while draining waits a frame.
    void Drain();

private:
    std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
};

}  // namespace engine
