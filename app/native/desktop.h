// The desktop front end: a GLFW window with an OpenGL ES 3 context, the mouse as the finger.
#pragma once

#include <filesystem>
#include <string>

class FrontEndLoop;

// Returned when no window can be opened (no display server); the caller falls back to the headless mode.
constexpr int kDesktopNoDisplay = 3;

struct DesktopOptions {
    int width = 720;  // portrait by default
    int height = 1280;
    std::string title = "Loopline";
    std::filesystem::path
        dataFolder;  // holds shaders/; empty: found next to the executable or in the source tree
    bool vsync = true;
    float maxSeconds = 0;  // > 0: close the window after this much real time (smoke tests)
    // Prints "first_frame_unix_ms N" on stdout once the first frame is on screen (start-up benchmarks).
    bool reportFirstFrame = false;
    // Ends the one line printed when no window can open: what happens next.
    std::string noWindowHint = "use --headless, or run under xvfb-run";
};

// Opens the window, starts the game in `loop` and runs its frames on the real clock until the window is
// closed or the game asks to quit. 0 on a clean exit, kDesktopNoDisplay when there is no display (after
// printing one line saying so), 1 on other failures.
int RunDesktop(FrontEndLoop& loop, const DesktopOptions& options = {});
