// A hidden window with a current OpenGL ES 3 context, for the GL tests' children; header only, so tests that
// draw nothing don't link GLFW.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace testing_support {

// Current while it lives; the window and GLFW go with it.
class HiddenGlContext {
public:
    explicit HiddenGlContext(const char* title) {
        if (!glfwInit()) return;
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        _window = glfwCreateWindow(64, 64, title, nullptr, nullptr);
        if (_window) glfwMakeContextCurrent(_window);
    }
    ~HiddenGlContext() {
        if (_window) glfwDestroyWindow(_window);
        glfwTerminate();
    }
    HiddenGlContext(const HiddenGlContext&) = delete;
    HiddenGlContext& operator=(const HiddenGlContext&) = delete;
    bool ok() const { return _window != nullptr; }

private:
    GLFWwindow* _window = nullptr;
};

}  // namespace testing_support
