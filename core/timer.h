// Timer: a repeating or delayed callback advanced once per frame by the TimerManager, found by a string id.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvix::Utilities {

class TimerManager;

class Timer {
public:
    using Action = std::function<void()>;

    // Called when the timer runs out (not when it is stopped or destroyed).
    Action OnTimerEnds;

    // A negative iteration repeats without end. Timers are shared with the manager's list: a handle kept
    // after the timer ended stays valid and does nothing.
    static std::shared_ptr<Timer> Create(Action action, float interval, int iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(Action action, float interval, const std::string& functionID,
                                         int iteration = -1, bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(Action action, float interval, bool useUnscaledTime,
                                         const std::string& functionID, int iteration = -1,
                                         bool triggerImmediately = false);
    // A literal id would otherwise read as the trigger flag of the first form.
    static std::shared_ptr<Timer> Create(Action action, float interval, bool useUnscaledTime,
                                         const char* functionID, int iteration = -1,
                                         bool triggerImmediately = false) {
        return Create(std::move(action), interval, useUnscaledTime, std::string(functionID), iteration,
                      triggerImmediately);
    }
    static std::shared_ptr<Timer> Create(Action action, float interval, const std::string& functionID,
                                         bool stopAllWithSameID, int iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(Action action, float interval, const std::string& functionID,
                                         bool stopAllWithSameID, bool useUnscaledDeltaTime, int iteration,
                                         bool triggerImmediately);

    static void StopTimer(const std::string& name);
    static void StopAllTimers(const std::string& name);
    static std::shared_ptr<Timer> GetTimer(const std::string& name);
    static bool IsFuncActive(const std::string& name);

    void SkipIntervalTo(float seconds) { interval = seconds; }
    void SetBaseInterval(float seconds) { baseInterval = seconds; }
    float GetBaseInterval() const { return baseInterval; }
    void DestroySelf();
    void UpdateTimer();

    float interval = 0;
    float baseInterval = 0;
    bool useUnscaledDeltaTime = false;
    int iteration = -1;
    std::string functionID;
    Action action;

private:
    friend class TimerManager;
    static void SetUp();
    static inline bool _isInited = false;
    bool _alive = true;
    TimerManager* _owner = nullptr;
};

}  // namespace Orvix::Utilities
