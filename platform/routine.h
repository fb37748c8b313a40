// Routines: coroutines owned by a behaviour that wait on game time, real time, frames or conditions.
#pragma once

#include "platform/object.h"

#include <coroutine>
#include <cstdint>

namespace engine {

// Placeholder until the coroutine task lands; keeps the world's calls stable.
class Routine {};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
public:
    void ResumeAll() {}
    void StopOwnedBy(const Behaviour&) {}
    RoutineHandle Start(Behaviour&, Routine) { return {}; }
    void Stop(const RoutineHandle&) {}
};

}  // namespace engine
