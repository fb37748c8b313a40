// Routines.
#include "platform/routine.h"

#include "platform/world.h"

namespace engine {

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return world().routines().Start(*this, std::move(routine)); }
void Behaviour::StopCoroutine(const RoutineHandle& handle) { world().routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { world().routines().StopOwnedBy(*this); }

}  // namespace engine
