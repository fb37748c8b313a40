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

constexpr unsigned long kMagenta = 0xff00ff;
constexpr int kWidth = 360, kHeight = 640;

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Runs argv in its own process group with stdout and stderr into `log`.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    if (FILE* f = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(f), 2);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver keeps allocations past exit
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    int status = 0;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5)) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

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

    // A virtual display held open by a sleeper; this process then talks to it directly.
    const fs::path where = dir / "display";
    pid_t server = Spawn({"xvfb-run", "-a", "-s", "-screen 0 800x800x24", "sh", "-c",
                          "echo \"$DISPLAY $XAUTHORITY\" > '" + where.string() + "'; exec sleep 300"},
                         dir / "xvfb.log");
    std::string name, auth;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::ifstream in(where);
            return static_cast<bool>(in >> name >> auth);
        },
        20))
        << "the virtual display did not start";
    setenv("DISPLAY", name.c_str(), 1);
    setenv("XAUTHORITY", auth.c_str(), 1);
    pid_t game = Spawn({LOOPLINE_BINARY, "--save", save, "--data", LOOPLINE_TEST_ASSETS, "--size",
                        std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                       dir / "game.log");
    const std::string id =
        Output("timeout 20 xdotool search --sync --name '^Loopline$' 2>/dev/null | head -1");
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
