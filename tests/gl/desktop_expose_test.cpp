// The desktop game's window presents only what changed, and all of it again after an expose: paint over its
// pixels from another client, and they stay where the game is still until the window is exposed.
#include "support/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace testing_support;

constexpr unsigned long kMagenta = 0xff00ff;
constexpr int kWidth = 360, kHeight = 640;

// The share of the window's pixels that are magenta, as the X server shows them.
double MagentaShare(Display* display, Window window) {
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return -1;
    long magenta = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) magenta += (XGetPixel(image, x, y) & 0xffffff) == kMagenta;
    XDestroyImage(image);
    return static_cast<double>(magenta) / (kWidth / 2 * kHeight / 2);
}

void PaintOver(Display* display, Window window) {
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, kMagenta);
    XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
    XFreeGC(display, gc);
    XSync(display, False);
}

// What the server sends when a window that was covered shows again.
void SendExpose(Display* display, Window window) {
    XEvent e{};
    e.xexpose.type = Expose;
    e.xexpose.window = window;
    e.xexpose.width = kWidth;
    e.xexpose.height = kHeight;
    XSendEvent(display, window, False, ExposureMask, &e);
    XSync(display, False);
}

}  // namespace

TEST(DesktopExpose, StillPixelsStayUntilAnExposeRedrawsThemAll) {
    using testing_support::OnPath;
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    testing_support::TempDir dir("loopline-expose");
    const std::string save = (dir / "save.db").string();
    ASSERT_EQ(std::system((std::string("'") + LOOPLINE_BINARY + "' prefs set TutorialLv int 0 --save '" +
                           save + "' > /dev/null")
                              .c_str()),
              0);

    pid_t server = -1;
    ASSERT_TRUE(OpenHeldDisplay(dir.path(), "800x800x24", server)) << "the virtual display did not start";
    pid_t game = Spawn({LOOPLINE_BINARY, "--save", save, "--data", LOOPLINE_TEST_ASSETS, "--size",
                        std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                       dir / "game.log");
    const std::string id =
        ShellOutput("timeout 20 xdotool search --sync --name '^Loopline$' 2>/dev/null | head -1");
    Display* display = id.empty() ? nullptr : XOpenDisplay(nullptr);
    if (display) {
        const Window window = std::stoul(id);
        std::this_thread::sleep_for(std::chrono::seconds(4));  // into the game scene, settled
        // The sky, the grass and the panels hold still: the game does not show them again unasked. (Now and
        // then it draws a whole frame, as when its kept image is redone: then paint again.)
        bool kept = false;
        for (int attempt = 0; attempt < 5 && !kept; ++attempt) {
            PaintOver(display, window);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kept = MagentaShare(display, window) > 0.3;
        }
        ASSERT_TRUE(kept) << "the game presented every pixel of every frame";
        // A frame or two, not the next whole frame the game would draw on its own.
        SendExpose(display, window);
        EXPECT_TRUE(WaitFor([&] { return MagentaShare(display, window) == 0; }, 1))
            << "left magenta: " << MagentaShare(display, window);
        XCloseDisplay(display);
    }
    Stop(game);
    Stop(server);
    ASSERT_FALSE(id.empty()) << "no window appeared\n" << testing_support::ReadFile(dir / "game.log");
    ASSERT_NE(display, nullptr);
}
