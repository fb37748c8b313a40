// EventTriggerExtensions: adding and removing callbacks of a UI event trigger by event type.
#pragma once

#include "platform/event.h"
#include "platform/ui.h"

namespace Orvix::Utilities::EventTriggerExtensions {

using Callback = engine::Event<const engine::PointerEventData&>::Handler;
using Token = engine::Event<const engine::PointerEventData&>::Token;

// Adds to the first entry of that type, creating it when missing; the token removes the callback again.
Token AddListener(engine::EventTrigger& trigger, engine::EventTriggerType triggerType, Callback action);
void RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType triggerType, Token action);
void RemoveAllListeners(engine::EventTrigger& trigger, engine::EventTriggerType triggerType);

}  // namespace Orvix::Utilities::EventTriggerExtensions
