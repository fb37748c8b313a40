// Start-up timeline for measuring: with LOOPLINE_TRACE_START set, each mark prints one line on stderr,
// "start_trace <unix ms with microseconds> <thread> <what>", so a launcher can subtract its exec time.
#pragma once

namespace engine {

class StartupTrace {
public:
    static bool enabled();
    // Cheap when disabled: one load of a cached flag.
    static void Mark(const char* what);
};

}  // namespace engine
