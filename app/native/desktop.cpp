// The desktop front end: window, context, mouse as the primary pointer, frames on the real clock.
#include "app/native/desktop.h"

#include "app/core/front_end_loop.h"
#include "app/core/game_view.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_window.h"
#include "platform/gl/window_pointer.h"
#include "platform/input.h"
#include "platform/startup_trace.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>

namespace {

// The pointer in screen pixels with the origin at the bottom left, as the engine expects.
glm::vec2 PointerPosition(GLFWwindow* window) {
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    int ww = 1, wh = 1, fw = 1, fh = 1;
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

void OnCursorMove(GLFWwindow* window, double, double) {
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS)
        engine::Input::PointerMove(PointerPosition(window));
}

// A window behind another or minimised is the desktop's background: the game hears it as a pause.
struct WindowState {
    FrontEndLoop* loop = nullptr;
    bool focused = true;
    bool iconified = false;
    bool pixelsLost = false;  // the window's pixels may be gone: the next frame presents all of them
};

void OnPixelsLost(GLFWwindow* window) {
    if (auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window))) state->pixelsLost = true;
}

void OnFramebufferSize(GLFWwindow* window, int, int) {
    OnPixelsLost(window);
}

void ApplyPause(GLFWwindow* window) {
    auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
    if (state && state->loop) state->loop->SetPaused(!state->focused || state->iconified);
}

void OnFocus(GLFWwindow* window, int focused) {
    if (auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window))) state->focused = focused;
    ApplyPause(window);
}

void ReportFirstFrame() {
    glFinish();
    engine::StartupTrace::Mark("first frame on screen");
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first_frame_unix_ms %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    std::fflush(stdout);
}

void OnIconify(GLFWwindow* window, int iconified) {
    if (auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window))) {
        state->iconified = iconified;
        state->pixelsLost = true;
    }
    ApplyPause(window);
}

// A partial present does not wait for the display as a swap with an interval does: wait out the rest of
// the display's frame here, handling events meanwhile, so the game keeps the pace it has with the swap.
void WaitForDisplayFrame(double frameStart) {
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    const double period = 1.0 / (mode && mode->refreshRate > 0 ? mode->refreshRate : 60);
    for (double left = frameStart + period - glfwGetTime(); left > 0;
         left = frameStart + period - glfwGetTime())
        glfwWaitEventsTimeout(left);
}

}  // namespace

int RunDesktop(const std::function<DesktopGame()>& game, const DesktopOptions& options) {
    // The driver loads beside glfwInit and the caller's loading rather than after them.
    engine::gl::DriverPreload driver(engine::gl::kWindowSamples);
    if (!glfwInit()) {
        const char* why = nullptr;
        glfwGetError(&why);
        std::fprintf(stderr, "loopline: cannot open a window (%s); %s\n", why ? why : "GLFW could not start",
                     options.noWindowHint.c_str());
        return kDesktopNoDisplay;
    }
    engine::StartupTrace::Mark("glfwInit done");
    if (options.displayFound) options.displayFound();
    engine::gl::WindowSettings settings;
    settings.width = std::max(options.width, 64);
    settings.height = std::max(options.height, 64);
    settings.title = options.title;
    settings.samples = engine::gl::kWindowSamples;
    std::string why;
    std::unique_ptr<engine::gl::Window> opened = engine::gl::Window::Open(settings, why, &driver);
    if (!opened) {
        std::fprintf(stderr, "loopline: cannot create an OpenGL ES 3 window (%s); %s\n", why.c_str(),
                     options.noWindowHint.c_str());
        glfwTerminate();
        return kDesktopNoDisplay;
    }
    GLFWwindow* window = opened->handle();
    engine::StartupTrace::Mark("window open");
    DesktopGame started = game();
    if (!started.loop) {
        opened.reset();
        glfwTerminate();
        return 2;
    }
    FrontEndLoop& loop = *started.loop;
    opened->SetSwapInterval(options.vsync ? 1 : 0);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorMove);
    WindowState state{&loop};
    glfwSetWindowUserPointer(window, &state);
    glfwSetWindowFocusCallback(window, OnFocus);
    glfwSetWindowIconifyCallback(window, OnIconify);
    glfwSetWindowRefreshCallback(window, OnPixelsLost);
    glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
    const bool paceHere = opened->SwapWaits() && opened->KeepsPixels();

    int result = 0;
    {
        GameView view;
        std::string error;
        if (!view.Init(FindShaderFolder(started.dataFolder), error)) {
            std::fprintf(stderr, "loopline: renderer start failed: %s\n", error.c_str());
            result = 1;
        } else {
            view.renderer().SetTargetKeepsPixels(opened->KeepsPixels());
            view.renderer().SetBeforeTargetDraw([&opened] { opened->CompletePresent(); });
            engine::StartupTrace::Mark("renderer ready");
            double last = glfwGetTime();
            const double start = last;
            bool firstFrame = true;
            while (!glfwWindowShouldClose(window) && !loop.quitRequested()) {
                glfwPollEvents();
                int fw = 0, fh = 0;
                glfwGetFramebufferSize(window, &fw, &fh);
                loop.Resize(fw, fh);

                const double now = glfwGetTime();
                const bool iconified = glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0;
                loop.Frame(static_cast<float>(now - last));
                last = now;
                if (fw > 0 && fh > 0 && !iconified) {
                    if (state.pixelsLost) view.renderer().DamageAll();
                    state.pixelsLost = false;
                    view.Draw(loop.world(), fw, fh);
                    if (firstFrame) engine::StartupTrace::Mark("first frame drawn");
                    opened->Present(view.renderer().damage().Rects());
                    if (firstFrame && options.reportFirstFrame) ReportFirstFrame();
                    if (firstFrame && options.firstFrameShown) options.firstFrameShown();
                    if (paceHere) {
                        opened->CompletePresent();
                        WaitForDisplayFrame(now);
                    }
                    firstFrame = false;
                } else {
                    opened->CompletePresent();
                    glfwWaitEventsTimeout(0.1);
                }
                if (options.maxSeconds > 0 && now - start >= options.maxSeconds) break;
            }
            loop.Quit();
        }
    }
    glfwSetWindowUserPointer(window, nullptr);  // no pause reaches a loop that has quit
    opened.reset();
    glfwTerminate();
    return result;
}
