// The desktop front end: a GLFW window with an OpenGL ES 3 context, the mouse as the finger.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class FrontEndLoop;

// Returned when no window can be opened (no display server); the caller falls back to the headless mode.
constexpr int kDesktopNoDisplay = 3;

struct DesktopOptions {
    int width = 720;  // portrait by default
    int height = 1280;
    std::string title = "Loopline";
    bool vsync = true;
    float maxSeconds = 0;  // > 0: close the window after this much real time (smoke tests)
    // Prints "first_frame_unix_ms N" on stdout once the first frame is on screen (start-up benchmarks).
    bool reportFirstFrame = false;
    // Called on the main thread once a display answers, before the window and its driver come up (the
    // longest part of the start): a caller may start the game then. Not called without a display.
    std::function<void()> displayFound;
    // Called on the main thread once the first frame is on screen: work the first frame does not need may
    // start then.
    std::function<void()> firstFrameShown;
    // Ends the one line printed when no window can open: what happens next.
    std::string noWindowHint = "use --headless, or run under xvfb-run";
};

// The game a window runs: its loop, already started, and the data folder that holds shaders/ (empty:
// found next to the executable or in the source tree). No loop when the game cannot start; it has said why.
struct DesktopGame {
    std::unique_ptr<FrontEndLoop> loop;
    std::filesystem::path dataFolder;
};

// Opens the window, then asks `game` for the game (so the caller can load it while the window and its
// driver come up) and runs its frames on the real clock until the window is closed or the game
// asks to quit. 0 on a clean exit, kDesktopNoDisplay when there is no display (after printing one line
// saying so; `game` is not asked), 2 when there is no game, 1 on other failures.
int RunDesktop(const std::function<DesktopGame()>& game, const DesktopOptions& options = {});
