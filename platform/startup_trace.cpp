#include "platform/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace engine {

bool StartupTrace::enabled() {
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

}  // namespace engine
