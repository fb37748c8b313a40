// BetterWaitForSeconds: the two free stacks and the wait objects' clock checks.
#include "core/better_wait_for_seconds.h"

#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace Orvix::Utilities {

// Lends out wait objects from two pools, one per clock, so that finished waits can be used again.
// Take sets the end time and marks the object as out; keepWaiting compares that time with the same
// clock and puts the object back on the free stack when it is reached.
double PooledWait::Clock() const {
    return _realtime ? engine::Time::realtimeSinceStartup() : engine::Time::timeAsDouble();
}

bool PooledWait::keepWaiting() {
    if (Clock() < waitUntil) return true;
    // Cleared on the first finished check, so asking again can't push the same object twice and
    // lend it to two routines.
    if (_out) {
        _out = false;
        BetterWaitForSeconds::PoolOf(_realtime).free.push(this);
    }
    return false;
}

void PooledWait::OnAbandoned() {
    // An object that is not out sits on the free stack, and erasing it would leave a dangling
    // pointer there.
    if (!_out) return;
    auto& all = BetterWaitForSeconds::PoolOf(_realtime).all;
    auto it = std::find_if(all.begin(), all.end(), [this](auto& p) { return p.get() == this; });
    if (it != all.end()) all.erase(it);  // frees this object: nothing may touch it from here on
}

BetterWaitForSeconds::Pool::Pool(bool realtime) {
    std::vector<PooledWait*> storage;
    storage.reserve(POOL_INITIAL_SIZE);
    free = std::stack<PooledWait*, std::vector<PooledWait*>>(std::move(storage));
    for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
        all.push_back(std::unique_ptr<PooledWait>(new PooledWait(realtime)));
        free.push(all.back().get());
    }
}

BetterWaitForSeconds::Pool& BetterWaitForSeconds::PoolOf(bool realtime) {
    static Pool gamePool(false);
    static Pool realtimePool(true);
    return realtime ? realtimePool : gamePool;
}

PooledWait* BetterWaitForSeconds::Take(bool realtime, float seconds) {
    Pool& pool = PoolOf(realtime);
    PooledWait* wait;
    // With five waits out, a sixth adds an object to the pool. Growing the vector moves the owning
    // pointers, not the objects, so pointers already lent stay valid.
    if (pool.free.empty()) {
        pool.all.push_back(std::unique_ptr<PooledWait>(new PooledWait(realtime)));
        wait = pool.all.back().get();
    } else {
        wait = pool.free.top();
        pool.free.pop();
    }
    wait->_out = true;
    // NaN would never compare as reached; treat it as no wait at all.
    wait->waitUntil = wait->Clock() + (std::isnan(seconds) ? 0.0 : static_cast<double>(seconds));
    return wait;
}

PooledWait* BetterWaitForSeconds::Wait(float seconds) {
    return Take(false, seconds);
}
PooledWait* BetterWaitForSeconds::WaitRealtime(float seconds) {
    return Take(true, seconds);
}

std::size_t BetterWaitForSeconds::FreeCount(bool realtime) {
    return PoolOf(realtime).free.size();
}
std::size_t BetterWaitForSeconds::LiveCount(bool realtime) {
    return PoolOf(realtime).all.size();
}

}  // namespace Orvix::Utilities
