// Game event channels: a shared asset of one payload type that delivers a raised value to its listeners.
#pragma once

#include <algorithm>
#include <vector>

namespace Orvix::GameEvents::Scripts::DataType {
// The payload of channels that carry nothing.
struct Void {};
}  // namespace Orvix::GameEvents::Scripts::DataType

namespace Orvix::GameEvents::Scripts::Listeners::Interface {
template <class T>
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised(T item) = 0;
};
}  // namespace Orvix::GameEvents::Scripts::Listeners::Interface

namespace Orvix::GameEvents::Scripts::Events::Base {

// Held by shared pointer among the listeners that point at it; the listener list does not own them.
template <class T>
class BaseGameEvent {
public:
    using Listener = Listeners::Interface::IGameEventListener<T>;
    virtual ~BaseGameEvent() = default;

    // Last registered hears it first; a listener may unregister itself from its response, and one
    // registered during the walk waits for the next raise.
    void Raise(T item) {
        for (std::size_t i = _eventListeners.size(); i-- > 0;) {
            if (i >= _eventListeners.size()) continue;
            _eventListeners[i]->OnEventRaised(item);
        }
    }
    void RegisterListener(Listener* listener) {
        if (listener &&
            std::find(_eventListeners.begin(), _eventListeners.end(), listener) == _eventListeners.end())
            _eventListeners.push_back(listener);
    }
    void UnregisterListener(Listener* listener) { std::erase(_eventListeners, listener); }
    std::size_t ListenerCount() const { return _eventListeners.size(); }

private:
    std::vector<Listener*> _eventListeners;
};

}  // namespace Orvix::GameEvents::Scripts::Events::Base
