// BetterWaitForSeconds: pooled wait objects for routines, on the game clock or the real clock.
#pragma once

#include <cstddef>
#include <memory>
#include <stack>
#include <vector>

namespace Orvix::Utilities {

// One pending wait. A routine co_awaits a pointer to it; the scheduler asks keepWaiting() every frame.
class PooledWait {
public:
    // A double, not a float: a float clock stops resolving frame times after a few days of play.
    double waitUntil = 0;
    bool realtime() const { return _realtime; }

    // True while the clock is below waitUntil; the first time it is done, the object returns to its stack.
    bool keepWaiting();
    // The routine waiting on it was stopped: the object is freed, never handed out again.
    void OnAbandoned();

private:
    friend class BetterWaitForSeconds;
    explicit PooledWait(bool realtime) : _realtime(realtime) {}
    double Clock() const;

    bool _realtime;
    bool _out = false;
};

class BetterWaitForSeconds {
public:
    static constexpr int POOL_INITIAL_SIZE = 5;

    // Game time: stands still while the time scale is 0.
    static PooledWait* Wait(float seconds);
    // Real time since start-up.
    static PooledWait* WaitRealtime(float seconds);

    // Inspection for tests and tools: free objects on each stack, and objects alive of each kind.
    static std::size_t FreeCount(bool realtime = false);
    static std::size_t LiveCount(bool realtime = false);

private:
    friend class PooledWait;
    struct Pool {
        explicit Pool(bool realtime);
        std::vector<std::unique_ptr<PooledWait>> all;  // owns every object of the kind, free or handed out
        std::stack<PooledWait*, std::vector<PooledWait*>> free;
    };
    static Pool& PoolOf(bool realtime);
    static PooledWait* Take(bool realtime, float seconds);
};

}  // namespace Orvix::Utilities
