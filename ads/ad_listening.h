// What the ad managers share: the retry delay after failed loads, and the package events a manager
// listens to for as long as it lives.
#pragma once

#include "platform/object.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ad_listening {

// Seconds of game time before the next load after the n-th failure in a row: 2, 4, 8, 16, 32, 64, 64...
inline float RetryDelay(int failuresInARow) {
    return static_cast<float>(1 << std::clamp(failuresInARow, 1, 6));
}

// Handlers added to the package's (process-wide) events on behalf of one component. Each handler runs
// only while the component lives; all are removed with Clear or when this is destroyed.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <class Owner, class Event, class... Args>
    void Add(Owner& owner, Event& event, void (Owner::*handler)(Args...)) {
        engine::Ref<Owner> self(owner);
        auto token = event.Add([self, handler](Args... args) {
            if (Owner* o = self.get()) (o->*handler)(std::move(args)...);
        });
        _removals.push_back([&event, token] { event.Remove(token); });
    }
    void Clear() {
        for (auto& remove : _removals) remove();
        _removals.clear();
    }

private:
    std::vector<std::function<void()>> _removals;
};

}  // namespace ad_listening
