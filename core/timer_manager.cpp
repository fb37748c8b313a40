// TimerManager: one pass over the timers per frame, in creation order.
#include "core/timer_manager.h"

#include "platform/world.h"

#include <algorithm>

namespace Orvix::Utilities {

TimerManager* TimerManager::Instance() {
    if (!instance) {
        if (!engine::World::Current()) return nullptr;
        engine::GameObject& object = engine::GameObject::Create("TimerManager");
        instance = &object.AddComponent<TimerManager>();
    }
    return instance.get();
}

void TimerManager::OnEnable() {
    instance = this;
}

void TimerManager::OnDestroy() {
    for (auto& timer : _timers) {
        timer->_alive = false;
        timer->_owner = nullptr;
    }
    _timers.clear();
}

void TimerManager::Add(std::shared_ptr<Timer> timer) {
    timer->_owner = this;
    _timers.push_back(std::move(timer));
}

void TimerManager::Remove(Timer& timer) {
    timer._owner = nullptr;
    // During a pass the entry stays (dead) until the pass ends, so the walk neither skips nor repeats one.
    if (_updating) return;
    std::erase_if(_timers, [&](const auto& t) { return t.get() == &timer; });
}

void TimerManager::Update() {
    _updating = true;
    // Timers created during the pass are appended and advanced in the same pass.
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        std::shared_ptr<Timer> timer = _timers[i];
        timer->UpdateTimer();
    }
    _updating = false;
    std::erase_if(_timers, [](const auto& t) { return !t->_alive; });
}

}  // namespace Orvix::Utilities
