// Listener components: follow one channel while enabled and run their configured response on each raise.
#pragma once

#include "core/game_events/game_events.h"
#include "platform/object.h"

#include <memory>

namespace Orvix::GameEvents::Scripts::Listeners::Base {

template <class T, class E, class R>
class BaseGameEventListener : public engine::Behaviour, public Interface::IGameEventListener<T> {
public:
    std::shared_ptr<E> gameEvent;
    std::shared_ptr<R> eventResponse;

    // The channel may outlive the listener; it must not keep a pointer to a destroyed one.
    ~BaseGameEventListener() override {
        if (gameEvent) gameEvent->UnregisterListener(this);
    }

    const std::shared_ptr<E>& GameEvent() const { return gameEvent; }
    // Moves the registration along when the listener is live, so it never stays on the old channel.
    void SetGameEvent(std::shared_ptr<E> channel) {
        const bool live = isActiveAndEnabled() && _registered;
        if (live && gameEvent) gameEvent->UnregisterListener(this);
        gameEvent = std::move(channel);
        if (live && gameEvent) gameEvent->RegisterListener(this);
    }
    R* OnEventResponse() const { return eventResponse.get(); }

    void OnEventRaised(T item) override {
        if (eventResponse) eventResponse->Invoke(item);
    }

protected:
    void OnEnable() override {
        _registered = true;
        if (gameEvent) gameEvent->RegisterListener(this);
    }
    void OnDisable() override {
        _registered = false;
        if (gameEvent) gameEvent->UnregisterListener(this);
    }

private:
    bool _registered = false;
};

}  // namespace Orvix::GameEvents::Scripts::Listeners::Base

namespace Orvix::GameEvents::Scripts::Listeners {

namespace ev = Events;
namespace rs = ResponseEvents;

class VoidListener : public Base::BaseGameEventListener<DataType::Void, ev::VoidEvent, rs::VoidResponse> {};
class IntListener : public Base::BaseGameEventListener<int, ev::IntEvent, rs::IntResponse> {};
class FloatListener : public Base::BaseGameEventListener<float, ev::FloatEvent, rs::FloatResponse> {};
class StringListener : public Base::BaseGameEventListener<std::string, ev::StringEvent, rs::StringResponse> {
};
class TransformListener
    : public Base::BaseGameEventListener<engine::Transform*, ev::TransformEvent, rs::TransformResponse> {};
class Vector3Listener : public Base::BaseGameEventListener<glm::vec3, ev::Vector3Event, rs::Vector3Response> {
};

}  // namespace Orvix::GameEvents::Scripts::Listeners
