// Offscreen rendering: a GL ES 3 context without a visible window, frames into PNG files.
#pragma once

#include "platform/gl/gl_renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::gl {

// Result codes shared by the window and screenshot front ends.
enum class FrontEndResult { Ok = 0, Failed = 1, NoDisplay = 3 };

struct ScreenshotOptions {
    std::filesystem::path file = "screenshot.png";
    float seconds = 1.0f;  // game time to run before the frame is taken
    int width = 720;
    int height = 1280;
    float frameTime = 1.0f / 60.0f;
    int samples = kWindowSamples;        // multisampling of the offscreen frame
    std::filesystem::path shaderFolder;  // holds lit.vert and friends
    // Called around every game frame (scripted input, bots); the frame time is the step about to be taken.
    std::function<void(World&, float)> beforeFrame;
    std::function<void(World&)> afterFrame;
};

// Runs `world` for `seconds` of game time in fixed frames, renders one frame offscreen and writes it as PNG.
// Reports failures on stderr in one line; NoDisplay when no GL context can be made (no display server).
FrontEndResult RenderScreenshot(World& world, const ScreenshotOptions& options);

// Writes tightly packed RGBA rows, top row first. False on failure.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);
// Reads back the bound framebuffer's colour as RGBA, flipped so the top row comes first.
std::vector<std::uint8_t> ReadPixels(int width, int height);

}  // namespace engine::gl
