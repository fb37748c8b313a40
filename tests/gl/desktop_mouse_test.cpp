// The desktop window played with the mouse: cursor mapping, and clicks on a real window under a virtual
// display.
#include "platform/gl/window_pointer.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/game_world.h"

#include "support/process.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define LOOPLINE_HAVE_XLIB 1
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace engine;

TEST(WindowToScreen, FlipsYAndScalesToTheFramebuffer) {
    struct Case {
        glm::dvec2 cursor;
        glm::ivec2 window, framebuffer;
        glm::vec2 expected;
    } cases[] = {
        {{0, 0}, {720, 1280}, {720, 1280}, {0, 1280}},         // top left of the window
        {{100, 1000}, {720, 1280}, {720, 1280}, {100, 280}},   // same size: only the flip
        {{100, 1000}, {720, 1280}, {1440, 2560}, {200, 560}},  // double-density framebuffer
        {{360, 640}, {720, 1280}, {1080, 1920}, {540, 960}},   // fractional scale, centre stays centre
        {{10, 20}, {0, 0}, {0, 0}, {10, -20}},                 // minimised: no division by zero
    };
    for (const Case& c : cases) {
        const glm::vec2 got = gl::WindowToScreen(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.cursor.x << "," << c.cursor.y;
    }
}

namespace {

using testing_support::OnPath;
using testing_support::OpenHeldDisplay;
using testing_support::ShellOutput;
using testing_support::Spawn;
using testing_support::Stop;
using testing_support::WaitExit;
using testing_support::WaitFor;

#ifdef LOOPLINE_HAVE_XLIB
// What a window manager's close button sends. Xlib is opened at run time: the test binary does not link it.
bool SendClose(unsigned long window) {
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib) return false;
    auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay"));
    auto atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom"));
    auto send = reinterpret_cast<decltype(&XSendEvent)>(dlsym(lib, "XSendEvent"));
    auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(lib, "XFlush"));
    auto close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(lib, "XCloseDisplay"));
    Display* display = (open && atom && send && flush && close) ? open(nullptr) : nullptr;
    if (!display) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = send(display, window, False, NoEventMask, &e) != 0;
    flush(display);
    close(display);
    return sent;
}

// Takes the keyboard focus from every window, as switching to another program does.
bool FocusNowhere() {
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib) return false;
    auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay"));
    auto focus = reinterpret_cast<decltype(&XSetInputFocus)>(dlsym(lib, "XSetInputFocus"));
    auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(lib, "XFlush"));
    auto close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(lib, "XCloseDisplay"));
    Display* display = (open && focus && flush && close) ? open(nullptr) : nullptr;
    if (!display) return false;
    focus(display, None, RevertToNone, CurrentTime);
    flush(display);
    close(display);
    return true;
}
#endif

struct ButtonCentres {
    glm::ivec2 add, merge;   // window coordinates, origin top left
    bool overScene = false;  // the window's centre is on the 3D view
};

// Where the layout puts the buttons on a window of this size, worked out without GL.
ButtonCentres Layout(int width, int height) {
    engine::Screen::SetSize(width, height);
    GameWorld game;
    game.Start();
    game.Step();
    auto centre = [&](const char* name) {
        GameObject* o = game.world.Find(name);
        const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        const glm::vec2 c = rect ? rect->screenRect().center() : glm::vec2(-1);
        return glm::ivec2(static_cast<int>(c.x), height - static_cast<int>(c.y));
    };
    ButtonCentres out{centre("BuyButton"), centre("MergeButton")};
    out.overScene =
        EventSystem::current()->RaycastTopmost(game.world, glm::vec2(width / 2.0f, height / 2.0f)) == nullptr;
    return out;
}

class DesktopMouse : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "loopline-mouse-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        save = dir / "save.db";
    }
    void TearDown() override {
        Stop(game);
        Stop(display);
        fs::remove_all(dir);
    }

    int Pref(const std::string& key) {
        const std::string v = ShellOutput(std::string("'") + LOOPLINE_BINARY + "' prefs get " + key +
                                          " --save '" + save.string() + "' 2>/dev/null");
        return v.empty() ? -1 : std::atoi(v.c_str());
    }
    bool Click(unsigned long window, glm::ivec2 at) {
        return std::system(("xdotool mousemove --window " + std::to_string(window) + " " +
                            std::to_string(at.x) + " " + std::to_string(at.y) + " click 1")
                               .c_str()) == 0;
    }
    std::string Log() {
        std::ifstream in(dir / "game.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, save;
    pid_t display = -1, game = -1;
};

}  // namespace

TEST_F(DesktopMouse,
       QuickClicksBuyAndMergeBeforeAndAfterAResizeFocusLossPausesAndTheCloseButtonQuitsCleanly) {
#ifndef LOOPLINE_HAVE_XLIB
    GTEST_SKIP() << "no Xlib headers to send the close message";
#else
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    if (!dlopen("libX11.so.6", RTLD_LAZY)) GTEST_SKIP() << "libX11 is not installed";

    const ButtonCentres big = Layout(720, 1280), small = Layout(540, 960);
    ASSERT_TRUE(big.overScene);
    ASSERT_EQ(std::system((std::string("'") + LOOPLINE_BINARY +
                           "' prefs set PlayerMoney float 100000 --save '" + save.string() + "' > /dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((std::string("'") + LOOPLINE_BINARY + "' prefs set TutorialLv int 0 --save '" +
                           save.string() + "' > /dev/null")
                              .c_str()),
              0);

    ASSERT_TRUE(OpenHeldDisplay(dir, "1280x1400x24", display)) << "the virtual display did not start";

    game =
        Spawn({LOOPLINE_BINARY, "--save", save.string(), "--data", LOOPLINE_TEST_ASSETS}, dir / "game.log");
    const std::string id =
        ShellOutput("timeout 20 xdotool search --sync --name '^Loopline$' 2>/dev/null | head -1");
    ASSERT_FALSE(id.empty()) << "no window appeared\n" << Log();
    const unsigned long window = std::stoul(id);
    // The upgrade panel stores its prices once the game scene has started.
    ASSERT_TRUE(WaitFor([&] { return Pref("CartPrice") >= 0; }, 20)) << Log();

    // xdotool's click presses and releases at once, faster than a frame: the quick click a touchpad makes.
    for (int bought = 1; bought <= 3; ++bought) {
        ASSERT_TRUE(Click(window, big.add));
        ASSERT_TRUE(WaitFor([&] { return Pref("Lv0CartCount") == bought; }, 10)) << "Add click " << bought;
    }
    ASSERT_TRUE(Click(window, big.merge));
    ASSERT_TRUE(WaitFor([&] { return Pref("MergeCount") == 1; }, 10)) << "Merge click";
    // The merged cart joins the train once the three have slid together.
    EXPECT_TRUE(WaitFor([&] { return Pref("lv1currentCart") == 1; }, 10));

    ASSERT_EQ(std::system(("xdotool windowsize " + id + " 540 960").c_str()), 0);
    ASSERT_TRUE(WaitFor(
        [&] { return ShellOutput("xdotool getwindowgeometry " + id).find("540x960") != std::string::npos; },
        10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a frame or two at the new size
    ASSERT_TRUE(Click(window, small.add));
    ASSERT_TRUE(WaitFor([&] { return Pref("Lv0CartCount") == 4; }, 10)) << "Add click after the resize";

    // Away to another program and back: the game hears a pause (play time saved) and a resume (attribution).
    auto connects = [&] {
        std::ifstream in(dir / "loopline-analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("attribution_connect") != std::string::npos;
        return n;
    };
    // (Without a window manager the focus follows the pointer, so the clicks above may have made some
    // already.)
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id).c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int before = connects();
    ASSERT_GE(before, 1) << "one connect at start";
    ASSERT_TRUE(FocusNowhere());
    EXPECT_TRUE(WaitFor([&] { return Pref("totalPlayTime") > 0; }, 10)) << "saved when the window lost focus";
    EXPECT_EQ(connects(), before) << "leaving connects nothing";
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id).c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return connects() == before + 1; }, 10)) << "coming back connects again\n"
                                                                       << Log();

    const int carts = Pref("Lv0CartCount"), merges = Pref("MergeCount");
    ASSERT_TRUE(SendClose(window));
    EXPECT_EQ(WaitExit(game, 15), 0) << Log();
    game = -1;
    EXPECT_EQ(Pref("Lv0CartCount"), carts);
    EXPECT_EQ(Pref("MergeCount"), merges);
    EXPECT_GE(Pref("PlayerMoney"), 0);
#endif
}
