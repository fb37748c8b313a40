// The window's context under a virtual display: which API it ends up on, with GLX served and without, that
// each one draws into the window's own frame, and that a partial present shows only its rects.
#include "platform/gl/gl_window.h"
#include "support/process.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// Lines "<key> <rest>" that the child tests matching `child` wrote, by key.
std::map<std::string, std::string> RunChild(const std::string& serverArgs,
                                            const std::string& child = "OpensEachApi") {
    const fs::path out =
        fs::temp_directory_path() / ("loopline_window_" + std::to_string(::getpid()) + ".txt");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The GL driver keeps allocations past exit; only the child skips the leak check.
    // -noreset: the child closes its last connection between windows, and a resetting server refuses the next
    // one for a moment, longer on a busy machine.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 LOOPLINE_WINDOW_OUT='" + out.string() +
                                "' xvfb-run -a -s '-screen 0 800x600x24 -noreset " + serverArgs + "' '" +
                                self + "' --gtest_filter=WindowChild." + child + " > /dev/null 2>&1";
    std::map<std::string, std::string> got;
    if (std::system(command.c_str()) != 0) return got;
    std::ifstream in(out);
    std::string asked, rest;
    while (in >> asked && std::getline(in, rest)) got[asked] = rest;
    fs::remove(out);
    return got;
}

// A frame as 8x6 cells, top row first, each cell's centre as r, g, b, y (yellow) or ?. Cells are large so
// that rects a few cells apart are not worth merging into one copy.
constexpr int kCell = 80, kFrameWidth = 8 * kCell, kFrameHeight = 6 * kCell;
using Cells = std::array<std::string, 6>;

char Cell(unsigned r, unsigned g, unsigned b) {
    const bool R = r > 127, G = g > 127, B = b > 127;
    return R && G && !B ? 'y' : R && !G && !B ? 'r' : !R && G && !B ? 'g' : !R && !G && B ? 'b' : '?';
}

std::string Join(const Cells& cells) {
    std::string all;
    for (const auto& row : cells) all += row + "/";
    return all;
}

// What the X server shows in the window, so what was presented, not what the back buffer holds.
std::string WindowCells(engine::gl::Window& window) {
    window.WaitShown();
    Display* display = glfwGetX11Display();
    XSync(display, False);
    XImage* image = XGetImage(display, glfwGetX11Window(window.handle()), 0, 0, kFrameWidth, kFrameHeight,
                              AllPlanes, ZPixmap);
    if (!image) return "no image";
    Cells cells;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const unsigned long pixel = XGetPixel(image, column * kCell + kCell / 2, row * kCell + kCell / 2);
            cells[row] += Cell((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
        }
    XDestroyImage(image);
    return Join(cells);
}

std::string BackBufferCells() {
    glFinish();
    Cells cells;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            unsigned char pixel[4] = {};
            glReadPixels(column * kCell + kCell / 2, kFrameHeight - (row * kCell + kCell / 2) - 1, 1, 1,
                         GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            cells[row] += Cell(pixel[0], pixel[1], pixel[2]);
        }
    return Join(cells);
}

// A rect in cells, from the bottom left.
engine::gl::PixelRect InCells(int x0, int y0, int x1, int y1) {
    return {x0 * kCell, y0 * kCell, x1 * kCell, y1 * kCell};
}

void Clear(const engine::gl::PixelRect& rect, float r, float g, float b) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x0, rect.y0, rect.width(), rect.height());
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

// Runs inside the virtual display, started by the tests below. Per asked API: "<asked> <got>[+preload]
// <ES 3> <draws>"; "default" without LOOPLINE_CONTEXT, "preload" with a driver preload as well.
TEST(WindowChild, OpensEachApi) {
    const char* out = std::getenv("LOOPLINE_WINDOW_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of the Window tests";
    std::ofstream report(out);
    for (const std::string asked : {"default", "glx", "egl", "native", "preload"}) {
        if (asked == "default" || asked == "preload")
            unsetenv("LOOPLINE_CONTEXT");
        else
            setenv("LOOPLINE_CONTEXT", asked.c_str(), 1);
        std::optional<engine::gl::DriverPreload> preload;
        if (asked == "preload") preload.emplace(0);
        ASSERT_TRUE(glfwInit());
        std::string error;
        auto window = engine::gl::Window::Open({64, 48, "window test"}, error, preload ? &*preload : nullptr);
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
        report << asked << " " << window->apiName() << (window->preloaded() ? "+preload" : "") << " " << es3
               << " " << draws << "\n";
        window.reset();
        glfwTerminate();
    }
}

// Runs inside the virtual display: draws and presents in steps, writing what the window and the back buffer
// show after each.
TEST(WindowChild, PresentsRects) {
    const char* out = std::getenv("LOOPLINE_WINDOW_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of the Window tests";
    std::ofstream report(out);
    for (const char* asked : {"egl", "off", "glx"}) {
        setenv("LOOPLINE_CONTEXT", asked == std::string("egl") ? "egl" : "glx", 1);
        setenv("LOOPLINE_PARTIAL_PRESENT", asked == std::string("off") ? "0" : "1", 1);
        ASSERT_TRUE(glfwInit());
        std::string error;
        auto window = engine::gl::Window::Open({kFrameWidth, kFrameHeight, "present test"}, error);
        ASSERT_TRUE(window) << error;
        report << asked << " " << window->KeepsPixels() << "\n";
        if (asked == std::string("glx")) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Clear(InCells(0, 0, 8, 6), 1, 0, 0);
            window->Present({InCells(0, 0, 8, 6)});
            Clear(InCells(2, 1, 6, 3), 0, 1, 0);
            window->Present({InCells(2, 1, 6, 3)});
            report << "shared.rect " << window->PresentedThroughSharedMemory() << "\n";
            report << "window.rect " << WindowCells(*window) << "\n";
            report << "back.rect " << BackBufferCells() << "\n";
            Clear(InCells(0, 0, 8, 6), 0, 0, 1);
            window->Present({InCells(0, 0, 2, 2), InCells(6, 4, 8, 6)});
            report << "window.two " << WindowCells(*window) << "\n";
            report << "back.two " << BackBufferCells() << "\n";
            // Drawing into the back buffer once the present is complete changes nothing it sent.
            Clear(InCells(0, 0, 8, 6), 0, 1, 0);
            window->Present({InCells(0, 0, 2, 2)});
            window->CompletePresent();
            Clear(InCells(0, 0, 8, 6), 1, 0, 0);
            report << "window.completed " << WindowCells(*window) << "\n";
            // Too large for the shared memory: the driver's copy, after the shared copies before it.
            Clear(InCells(0, 0, 8, 6), 0, 1, 0);
            window->Present({InCells(0, 0, 2, 2)});
            Clear(InCells(0, 0, 8, 6), 1, 1, 0);
            window->Present({InCells(0, 0, 8, 6)});
            report << "shared.all " << window->PresentedThroughSharedMemory() << "\n";
            report << "window.all " << WindowCells(*window) << "\n";
            Clear(InCells(0, 0, 8, 6), 1, 0, 0);
            window->Present({});
            report << "window.none " << WindowCells(*window) << "\n";
        }
        window.reset();
        glfwTerminate();
    }
}

TEST(Window, PrefersGlxAndOpensEveryApiItIsAskedFor) {
    if (std::getenv("LOOPLINE_WINDOW_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto got = RunChild("");
    const std::map<std::string, std::string> expected = {{"default", " glx 1 1"},
                                                         {"glx", " glx 1 1"},
                                                         {"egl", " egl 1 1"},
                                                         {"native", " native 1 1"},
                                                         {"preload", " glx+preload 1 1"}};
    EXPECT_EQ(got, expected);
}

// A display without GLX (a Wayland bridge, a remote server) still gets a window, through EGL.
TEST(Window, FallsBackToEglWithoutGlx) {
    if (std::getenv("LOOPLINE_WINDOW_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto got = RunChild("-extension GLX");
    ASSERT_EQ(got.size(), 5u) << "the child did not report every API";
    for (const auto& [asked, result] : got) EXPECT_EQ(result, " egl 1 1") << "asked for " << asked;
}

// A partial present shows exactly its rects and never swaps, so the back buffer keeps what it held; without
// the copy (switched off, or EGL) the window does not claim to keep its pixels. After the first frame the
// rects go through shared memory, read out by the time the present completes, and a frame too large for it
// the driver's way, after those before it.
TEST(Window, PresentsOnlyTheGivenRectsAndKeepsTheBackBuffer) {
    if (std::getenv("LOOPLINE_WINDOW_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto got = RunChild("", "PresentsRects");
    const std::string rect = "rrrrrrrr/rrrrrrrr/rrrrrrrr/rrggggrr/rrggggrr/rrrrrrrr/";
    const std::string two = "rrrrrrbb/rrrrrrbb/rrrrrrrr/rrggggrr/bbggggrr/bbrrrrrr/";
    const std::string yellow = "yyyyyyyy/yyyyyyyy/yyyyyyyy/yyyyyyyy/yyyyyyyy/yyyyyyyy/";
    const std::map<std::string, std::string> expected = {
        {"egl", " 0"},
        {"off", " 0"},
        {"glx", " 1"},
        {"window.rect", " " + rect},
        {"back.rect", " " + rect},
        {"shared.rect", " 1"},
        {"window.two", " " + two},
        {"back.two", " bbbbbbbb/bbbbbbbb/bbbbbbbb/bbbbbbbb/bbbbbbbb/bbbbbbbb/"},
        {"window.completed", " rrrrrrbb/rrrrrrbb/rrrrrrrr/rrggggrr/ggggggrr/ggrrrrrr/"},
        {"shared.all", " 0"},
        {"window.all", " " + yellow},
        {"window.none", " " + yellow},
    };
    EXPECT_EQ(got, expected);
}
