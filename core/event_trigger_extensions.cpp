// EventTriggerExtensions: the first entry of a type is the one that is changed.
#include "core/event_trigger_extensions.h"

namespace Orvix::Utilities::EventTriggerExtensions {

namespace {
// Adds and removes callbacks on a trigger's entries, looked up by event type. AddListener creates
// a missing entry and returns a token; RemoveListener needs that token with the same type, and
// does nothing if the type has no entry.
engine::EventTrigger::Entry* FirstEntry(engine::EventTrigger& trigger, engine::EventTriggerType type) {
    for (auto& entry : trigger.entries)
        if (entry.eventID == type) return &entry;
    return nullptr;
}
}  // namespace

Token AddListener(engine::EventTrigger& trigger, engine::EventTriggerType triggerType, Callback action) {
    return trigger.GetOrAddEntry(triggerType).callback.Add(std::move(action));
}

void RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType triggerType, Token action) {
    if (auto* entry = FirstEntry(trigger, triggerType)) entry->callback.Remove(action);
}

void RemoveAllListeners(engine::EventTrigger& trigger, engine::EventTriggerType triggerType) {
    // Empties the callbacks but leaves the entry in place for later listeners.
    if (auto* entry = FirstEntry(trigger, triggerType)) entry->callback.Clear();
}

}  // namespace Orvix::Utilities::EventTriggerExtensions
