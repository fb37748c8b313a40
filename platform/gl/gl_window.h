// A desktop window with a current OpenGL ES 3 context, and the swap that presents it.
#pragma once

#include <memory>
#include <string>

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

class Window {
public:
    // Needs glfwInit. Tries GLX, then EGL, then GLFW's native API; null with `error` set when none gives
    // an ES 3 context. LOOPLINE_CONTEXT=glx|egl|native starts with that one (to measure them).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWwindow* handle() const { return _window; }
    ContextApi api() const { return _api; }
    const char* apiName() const;

    // 0: present at once; 1: wait for the display. Ignored where the driver cannot choose.
    void SetSwapInterval(int interval);
    void Swap();

    struct Glx;  // the context made here, on the GLX path

private:
    Window(GLFWwindow* window, ContextApi api, std::unique_ptr<Glx> glx);

    GLFWwindow* _window;
    ContextApi _api;
    std::unique_ptr<Glx> _glx;
};

}  // namespace engine::gl
