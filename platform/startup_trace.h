// Start-up timeline for measuring: with LOOPLINE_TRACE_START set, each mark prints one line on stderr,
// "start_trace <unix ms with microseconds> <thread> <what>", so a launcher can subtract its exec time.
// Also what start-up decisions go by.
#pragma once

namespace engine {

class StartupTrace {
public:
    static bool enabled();
    // Cheap when disabled: one load of a cached flag.
    static void Mark(const char* what);
};

// The processors this process may run on: a launcher can narrow them to fewer than the machine has.
unsigned UsableCores();

// Below this many, the window's start and first frame want every core: work they do not need waits.
inline constexpr unsigned kFewCores = 4;

// For a worker whose start-up work has time to spare before the first frame needs it: below kFewCores it
// runs at a lower priority from here on, so the driver's load, the first frame's longest step, goes first.
void YieldToTheFirstFrame();

}  // namespace engine
