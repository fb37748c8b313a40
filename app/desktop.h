// The desktop front end: a GLFW window with an OpenGL ES 3 context, and the screenshot mode.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class World;
}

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
    // Ends the one line printed when no window can open: what happens next.
    std::string noWindowHint = "use --headless, or run under xvfb-run";
};

// Opens the window and runs `world` until it is closed or the world asks to quit. 0 on a clean exit,
// kDesktopNoDisplay when there is no display (after printing one line saying so), 1 on other failures.
int RunDesktop(engine::World& world, const DesktopOptions& options = {});

// Runs `world` for `seconds` of game time with a fixed frame time, renders one frame of `width` x `height`
// offscreen and writes it to `file` as PNG. Same return codes as RunDesktop.
int RunScreenshot(engine::World& world, const std::filesystem::path& file, float seconds, int width = 720,
                  int height = 1280, float frameTime = 1.0f / 60.0f,
                  const std::filesystem::path& dataFolder = {});

// The shader folder for a data folder, falling back to the executable's assets and the source tree.
std::filesystem::path FindShaderFolder(const std::filesystem::path& dataFolder);
