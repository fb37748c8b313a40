// The window's context under a virtual display: which API it ends up on, with GLX served and without, and
// that each one draws into the window's own frame.
#include "platform/gl/gl_window.h"
#include "support/process.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The window's centre pixel after clearing to `rgb`.
bool ClearsTo(const std::array<float, 3>& rgb) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(rgb[0], rgb[1], rgb[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    for (int i = 0; i < 3; ++i)
        if (pixel[i] != static_cast<unsigned char>(rgb[i] * 255)) return false;
    return true;
}

// Per asked API: "<asked> <got> <ES 3> <draws>", asked "default" without LOOPLINE_CONTEXT.
std::map<std::string, std::string> RunChild(const std::string& serverArgs) {
    const fs::path out =
        fs::temp_directory_path() / ("loopline_window_" + std::to_string(::getpid()) + ".txt");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The GL driver keeps allocations past exit; only the child skips the leak check.
    // -noreset: the child closes its last connection between windows, and a resetting server refuses the next
    // one for a moment, longer on a busy machine.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 LOOPLINE_WINDOW_OUT='" + out.string() +
                                "' xvfb-run -a -s '-screen 0 320x240x24 -noreset " + serverArgs + "' '" +
                                self + "' --gtest_filter=WindowChild.* > /dev/null 2>&1";
    std::map<std::string, std::string> got;
    if (std::system(command.c_str()) != 0) return got;
    std::ifstream in(out);
    std::string asked, rest;
    while (in >> asked && std::getline(in, rest)) got[asked] = rest;
    fs::remove(out);
    return got;
}

}  // namespace

// Runs inside the virtual display, started by the tests below.
TEST(WindowChild, OpensEachApi) {
    const char* out = std::getenv("LOOPLINE_WINDOW_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of the Window tests";
    std::ofstream report(out);
    for (const char* asked : {"default", "glx", "egl", "native"}) {
        if (std::string(asked) == "default")
            unsetenv("LOOPLINE_CONTEXT");
        else
            setenv("LOOPLINE_CONTEXT", asked, 1);
        ASSERT_TRUE(glfwInit());
        std::string error;
        auto window = engine::gl::Window::Open({64, 48, "window test"}, error);
        if (!window) {
            report << asked << " none " << error << "\n";
            glfwTerminate();
            continue;
        }
        window->SetSwapInterval(0);
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es3 = version && std::string(version).rfind("OpenGL ES 3", 0) == 0;
        bool draws = true;
        for (const auto& rgb : {std::array<float, 3>{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
            draws = draws && ClearsTo(rgb);
            window->Swap();
        }
        report << asked << " " << window->apiName() << " " << es3 << " " << draws << "\n";
        window.reset();
        glfwTerminate();
    }
}

TEST(Window, PrefersGlxAndOpensEveryApiItIsAskedFor) {
    if (std::getenv("LOOPLINE_WINDOW_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto got = RunChild("");
    const std::map<std::string, std::string> expected = {
        {"default", " glx 1 1"}, {"glx", " glx 1 1"}, {"egl", " egl 1 1"}, {"native", " native 1 1"}};
    EXPECT_EQ(got, expected);
}

// A display without GLX (a Wayland bridge, a remote server) still gets a window, through EGL.
TEST(Window, FallsBackToEglWithoutGlx) {
    if (std::getenv("LOOPLINE_WINDOW_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto got = RunChild("-extension GLX");
    ASSERT_EQ(got.size(), 4u) << "the child did not report every API";
    for (const auto& [asked, result] : got) EXPECT_EQ(result, " egl 1 1") << "asked for " << asked;
}
