// The desktop front end: window, context, mouse as the primary pointer, real-time frames, screenshots.
#include "app/desktop.h"

#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/ui_pass.h"
#include "platform/gl/window_pointer.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/world.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>

namespace {

// The pointer in screen pixels with the origin at the bottom left, as the engine expects.
glm::vec2 PointerPosition(GLFWwindow* window) {
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    int ww = 1, wh = 1, fw = 1, fh = 1;
    // The cursor is given in window units but the screen counts framebuffer pixels. On a
    // high-density display a 720x1280 window may have a 1440x2560 framebuffer, so the conversion
    // needs both sizes.
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    return engine::gl::WindowToScreen({x, y}, {ww, wh}, {fw, fh});
}

// Button edges come from the event callback, not from polling the button state: a quick click (a
// touchpad tap, a slow frame) presses and releases between two polls and would otherwise be lost.
// The input queue keeps both edges and hands them out on consecutive frames.
void OnMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    const glm::vec2 pointer = PointerPosition(window);
    if (action == GLFW_PRESS)
        engine::Input::PointerDown(pointer);
    else if (action == GLFW_RELEASE)
        engine::Input::PointerUp(pointer);
}

// Movement is passed on only while the left button is held, as a finger moves only while it
// touches; hovering adds nothing to the input.
void OnCursorMove(GLFWwindow* window, double, double) {
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS)
        engine::Input::PointerMove(PointerPosition(window));
}

}  // namespace

std::filesystem::path FindShaderFolder(const std::filesystem::path& dataFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // lit.vert serves as the marker: a candidate folder without that file is passed over for the
    // next one.
    if (!dataFolder.empty() && fs::exists(dataFolder / "shaders" / "lit.vert", ec))
        return dataFolder / "shaders";
    if (auto found = engine::Paths::FindDataFolder();
        found && fs::exists(*found / "shaders" / "lit.vert", ec))
        return *found / "shaders";
#ifdef LOOPLINE_SOURCE_ASSETS
    if (fs::exists(fs::path(LOOPLINE_SOURCE_ASSETS) / "shaders" / "lit.vert", ec))
        return fs::path(LOOPLINE_SOURCE_ASSETS) / "shaders";
#endif
    return dataFolder.empty() ? fs::path("assets") / "shaders" : dataFolder / "shaders";
}

int RunDesktop(engine::World& world, const DesktopOptions& options) {
    if (!glfwInit()) {
        const char* why = nullptr;
        glfwGetError(&why);
        std::fprintf(stderr, "loopline: cannot open a window (%s); %s\n", why ? why : "GLFW could not start",
                     options.noWindowHint.c_str());
        return kDesktopNoDisplay;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    // Sizes under 64 are raised to 64, which also covers zero and negative ones, for which GLFW
    // refuses to make a window.
    GLFWwindow* window = glfwCreateWindow(std::max(options.width, 64), std::max(options.height, 64),
                                          options.title.c_str(), nullptr, nullptr);
    if (!window) {
        const char* why = nullptr;
        glfwGetError(&why);
        std::fprintf(stderr, "loopline: cannot create an OpenGL ES 3 window (%s); %s\n",
                     why ? why : "unknown", options.noWindowHint.c_str());
        glfwTerminate();
        return kDesktopNoDisplay;
    }
    // The swap interval belongs to the current context, so this has to come before it is set.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(options.vsync ? 1 : 0);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorMove);

    int result = 0;
    {
        // Lives in an inner block so that it is destroyed while the context still exists; the
        // window and GLFW go only after it.
        engine::gl::Renderer renderer;
        std::string error;
        const auto shaders = FindShaderFolder(options.dataFolder);
        if (!renderer.Init(shaders, error)) {
            std::fprintf(stderr, "loopline: renderer start failed: %s\n", error.c_str());
            result = 1;
        } else {
            renderer.SetOverlay(engine::gl::MakeUIPass(renderer, shaders));
            // The clock starts after the shaders are built, so that time counts neither in the
            // first step nor towards maxSeconds.
            double last = glfwGetTime();
            const double start = last;
            while (!glfwWindowShouldClose(window) && !world.quitRequested()) {
                // Polling runs the mouse callbacks, so clicks are queued before the step that
                // should see them.
                glfwPollEvents();
                int fw = 0, fh = 0;
                glfwGetFramebufferSize(window, &fw, &fh);
                // A minimised window can report a 0x0 framebuffer; the screen then keeps its last
                // real size.
                if (fw > 0 && fh > 0) engine::Screen::SetSize(fw, fh);

                const double now = glfwGetTime();
                const bool iconified = glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0;
                world.Step(static_cast<float>(now - last));
                last = now;
                if (fw > 0 && fh > 0 && !iconified) {
                    renderer.Render(world, fw, fh);
                    glfwSwapBuffers(window);
                } else {
                    // No buffer swap paces the loop here, so it sleeps until an event arrives or
                    // 0.1 s has passed. The world is still stepped, and the time waited goes into
                    // its next step.
                    glfwWaitEventsTimeout(0.1);
                }
                // Checked after the step, so even a tiny limit gives one whole frame.
                if (options.maxSeconds > 0 && now - start >= options.maxSeconds) break;
            }
            // Reached by each way out of the loop: a closed window, the world's own request or the
            // time limit.
            world.Quit();
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return result;
}

int RunScreenshot(engine::World& world, const std::filesystem::path& file, float seconds, int width,
                  int height, float frameTime, const std::filesystem::path& dataFolder) {
    engine::gl::ScreenshotOptions o;
    o.file = file;
    o.seconds = seconds;
    o.width = width;
    o.height = height;
    o.frameTime = frameTime;
    o.shaderFolder = FindShaderFolder(dataFolder);
    // A missing display keeps its own code so that the caller can tell it from a failed render.
    switch (engine::gl::RenderScreenshot(world, o)) {
        case engine::gl::FrontEndResult::Ok:
            return 0;
        case engine::gl::FrontEndResult::NoDisplay:
            return kDesktopNoDisplay;
        default:
            return 1;
    }
}
