// TimerManager: advances every live Timer once per frame; made on demand when a timer needs one.
#pragma once

#include "core/timer.h"
#include "platform/object.h"

#include <memory>
#include <vector>

namespace Orvix::Utilities {

class TimerManager : public engine::Behaviour {
public:
    // The current manager; creates an object "TimerManager" with one when there is none.
    static TimerManager* Instance();

    std::vector<std::shared_ptr<Timer>>& timers() { return _timers; }
    void Add(std::shared_ptr<Timer> timer);
    void Remove(Timer& timer);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TimerManager> instance;
    std::vector<std::shared_ptr<Timer>> _timers;
    bool _updating = false;
};

}  // namespace Orvix::Utilities
