/*
 * Stamps start-up marks with the wall clock when an environment variable asks for them, and lets a
 * worker thread lower its own priority when the process may run on few cores.
 */
#include "platform/startup_trace.h"

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace engine {

bool StartupTrace::enabled() {
    // Read once, on the first call; changing the variable later in the run has no effect.
    static const bool on = std::getenv("LOOPLINE_TRACE_START") != nullptr;
    return on;
}

void StartupTrace::Mark(const char* what) {
    if (!enabled()) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(now).count();
    // A short thread tag tells the main thread's marks from a worker's.
    const unsigned thread =
        static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 1000);
    std::fprintf(stderr, "start_trace %.3f %03u %s\n", ms, thread, what);
}

unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void YieldToTheFirstFrame() {
#ifdef __linux__
    if (UsableCores() >= kFewCores) return;
    constexpr int kLower = 10;
    // On Linux the nice value belongs to a thread, so passing the thread id slows this worker and
    // leaves the others alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLower);
#endif
}

}  // namespace engine
