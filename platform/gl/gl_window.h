// A desktop window with a current OpenGL ES 3 context, and the swap or partial copy that presents it.
#pragma once

#include "platform/gl/tile_damage.h"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace engine::gl {

// How the context reached the window. Glx: made here on a bare GLFW window, because with software drivers
// its swap costs a fraction of EGL's and GLFW's own GLX set-up walks every framebuffer config at start.
enum class ContextApi { Glx, Egl, Native };

struct WindowSettings {
    int width = 720;
    int height = 1280;
    std::string title;
    int samples = 0;
    bool resizable = true;
};

class DriverPreload;
class ShmPresent;

class Window {
public:
    // Needs glfwInit. Tries GLX, then EGL, then GLFW's native API; null with `error` set when none gives
    // an ES 3 context. LOOPLINE_CONTEXT=glx|egl|native starts with that one (to measure them). A preload
    // made for the same samples lends the GLX path the context it made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error,
                                        DriverPreload* preload = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWwindow* handle() const { return _window; }
    ContextApi api() const { return _api; }
    const char* apiName() const;
    bool preloaded() const;  // drawing through a DriverPreload's context

    // 0: present at once; 1: wait for the display. Ignored where the driver cannot choose.
    void SetSwapInterval(int interval);
    // Whether the swap waits for the display: a frame loop that presents partially must wait itself.
    bool SwapWaits() const { return _swapWaits; }
    void Swap();

    // Whether Present copies only the given rects to the window and leaves the back buffer's pixels as
    // they were (GLX with GLX_MESA_copy_sub_buffer). LOOPLINE_PARTIAL_PRESENT=0 switches it off, to measure.
    bool KeepsPixels() const { return _keepsPixels; }
    // Shows `rects` of the back buffer (pixels from the bottom left); none shows nothing. Many small rects go
    // out as a few boxes around them, so the back buffer must hold what the window shows outside `rects`.
    // Without KeepsPixels it swaps whatever the rects, and the back buffer's pixels are undefined afterwards.
    // On the shared-memory path the rects are read once the driver has drawn them, in CompletePresent: the
    // caller draws its next frame's first part meanwhile, as a GPU would go on while the last one is shown.
    void Present(const std::vector<PixelRect>& rects);
    // Sends what Present left to read. Call it before drawing into the back buffer again and before waiting
    // for anything (the display, events); Present and WaitShown call it too. A window closed with a present
    // pending drops it.
    void CompletePresent();
    // Waits until the window shows everything presented so far (to read the window back).
    void WaitShown();
    // Whether the last Present went through shared memory of our own rather than the driver's copy.
    bool PresentedThroughSharedMemory() const { return _sharedLast; }

    struct Glx;  // the context made here, on the GLX path

private:
    Window(GLFWwindow* window, ContextApi api, std::unique_ptr<Glx> glx);
    void FindPartialPresent();
    ShmPresent* Shm();

    GLFWwindow* _window;
    ContextApi _api;
    std::unique_ptr<Glx> _glx;
    bool _keepsPixels = false;
    bool _swapWaits = false;
    bool _sharedLast = false;
    bool _deferred = true;  // LOOPLINE_DEFER_PRESENT=0 sends the shared-memory rects at once, to measure
};

// Loading the GL driver is the longest step of a start, and it needs no window: this loads it on a worker,
// through a display connection of its own, and makes an ES 3 GLX context there, while the caller runs
// glfwInit and its own loading. Make it before glfwInit (it sets Xlib up for threads) and hand it to
// Window::Open. Without an X display, GLX or an ES profile it makes nothing and Open goes its usual way.
class DriverPreload {
public:
    explicit DriverPreload(int samples);
    ~DriverPreload();  // waits for the worker and closes what Open did not take
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    friend class Window;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::gl
