// Timer: creation forms, look-ups by id and the per-frame countdown.
#include "core/timer.h"

#include "core/timer_manager.h"
#include "platform/time.h"

#include <algorithm>

namespace Orvix::Utilities {

namespace {
// Creates timers, finds them by id in the manager's list, and counts them down. The shorter Create
// forms end in the longest one, which hands the new timer to the TimerManager; the manager then
// calls UpdateTimer once per pass. A timer leaves through DestroySelf, which marks it dead before
// telling its owner. Dead entries can stay listed until a pass ends, so look-ups must test _alive
// as well as the id.
std::vector<std::shared_ptr<Timer>>* LiveTimers() {
    TimerManager* manager = TimerManager::Instance();
    return manager ? &manager->timers() : nullptr;
}
}  // namespace

void Timer::SetUp() {
    // Every manager owns its own list from its creation, so set-up only has to make sure one exists.
    TimerManager::Instance();
    _isInited = true;
}

std::shared_ptr<Timer> Timer::Create(Action action, float interval, int iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, "", false, false, iteration, triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(Action action, float interval, const std::string& functionID,
                                     int iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, functionID, false, false, iteration, triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(Action action, float interval, bool useUnscaledTime,
                                     const std::string& functionID, int iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, functionID, false, useUnscaledTime, iteration,
                  triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(Action action, float interval, const std::string& functionID,
                                     bool stopAllWithSameID, int iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, functionID, stopAllWithSameID, false, iteration,
                  triggerImmediately);
}

// The order matters: old timers with the id are stopped first, so the new one, added last, is not
// caught by its own stop. The immediate call runs before the timer exists, so the action cannot
// find it by id. That call uses up one iteration: 3 means one now and two later. Without a manager
// the timer is returned unlisted, and no pass advances it.
std::shared_ptr<Timer> Timer::Create(Action action, float interval, const std::string& functionID,
                                     bool stopAllWithSameID, bool useUnscaledDeltaTime, int iteration,
                                     bool triggerImmediately) {
    SetUp();
    if (stopAllWithSameID) StopAllTimers(functionID);
    if (triggerImmediately) {
        if (action) action();
        --iteration;
    }
    auto timer = std::make_shared<Timer>();
    timer->interval = interval;
    timer->baseInterval = interval;
    timer->functionID = functionID;
    timer->action = std::move(action);
    timer->useUnscaledDeltaTime = useUnscaledDeltaTime;
    timer->iteration = iteration;
    if (TimerManager* manager = TimerManager::Instance()) manager->Add(timer);
    return timer;
}

// Stops one timer only: the earliest created live one with this id.
void Timer::StopTimer(const std::string& name) {
    SetUp();
    if (auto timer = GetTimer(name)) timer->DestroySelf();
}

void Timer::StopAllTimers(const std::string& name) {
    SetUp();
    auto* timers = LiveTimers();
    if (!timers) return;
    // DestroySelf can erase from the live list, which would break a loop over it. The copy also
    // keeps each timer alive while it is being stopped.
    const auto snapshot = *timers;
    for (const auto& timer : snapshot)
        if (timer->_alive && timer->functionID == name) timer->DestroySelf();
}

std::shared_ptr<Timer> Timer::GetTimer(const std::string& name) {
    SetUp();
    auto* timers = LiveTimers();
    if (!timers) return nullptr;
    auto it = std::find_if(timers->begin(), timers->end(),
                           [&](const auto& t) { return t->_alive && t->functionID == name; });
    return it == timers->end() ? nullptr : *it;
}

bool Timer::IsFuncActive(const std::string& name) {
    return GetTimer(name) != nullptr;
}

// The flag makes a second call harmless. Outside a pass, Remove drops the list's reference, so a
// caller must hold its own.
void Timer::DestroySelf() {
    if (!_alive) return;
    _alive = false;
    if (_owner) _owner->Remove(*this);
}

// The count is tested before the action, so the end comes one interval after the last call. With
// interval 2 and iteration 1 the action runs at about 2 seconds and OnTimerEnds at about 4.
// Starting at 0 skips the action altogether.
void Timer::UpdateTimer() {
    if (!_alive) return;
    interval -= useUnscaledDeltaTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (interval > 0) return;
    if (iteration == 0) {
        // Removed first: a handler that creates a timer with the same id must not find this one.
        DestroySelf();
        if (OnTimerEnds) OnTimerEnds();
        return;
    }
    if (action) action();
    --iteration;
    // The overshoot carries into the next period; a frame longer than two periods still fires once.
    interval += baseInterval;
}

}  // namespace Orvix::Utilities
