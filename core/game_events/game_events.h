// The six channel families and their response types.
#pragma once

#include "core/game_events/base_game_event.h"
#include "platform/event.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Transform;
}

namespace Orvix::GameEvents::Scripts::Events {

using DataType::Void;

class VoidEvent : public Base::BaseGameEvent<Void> {
public:
    using Base::BaseGameEvent<Void>::Raise;
    // Without an argument, so a control's action can raise it.
    void Raise() { Raise(Void{}); }
};
class IntEvent : public Base::BaseGameEvent<int> {};
class FloatEvent : public Base::BaseGameEvent<float> {};
class StringEvent : public Base::BaseGameEvent<std::string> {};
class TransformEvent : public Base::BaseGameEvent<engine::Transform*> {};
class Vector3Event : public Base::BaseGameEvent<glm::vec3> {};

}  // namespace Orvix::GameEvents::Scripts::Events

namespace Orvix::GameEvents::Scripts::ResponseEvents {

// A configured list of handlers that each take the payload, run in their configured order.
template <class T>
class Response : public engine::Event<T> {};

class VoidResponse : public Response<DataType::Void> {};
class IntResponse : public Response<int> {};
class FloatResponse : public Response<float> {};
class StringResponse : public Response<std::string> {};
class TransformResponse : public Response<engine::Transform*> {};
class Vector3Response : public Response<glm::vec3> {};

}  // namespace Orvix::GameEvents::Scripts::ResponseEvents
