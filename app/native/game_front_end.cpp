// Window and screenshot runs of the game: the same loop, data and store as the headless run.
#include "app/native/game_front_end.h"

#include "app/automation/play_session.h"
#include "app/core/front_end_loop.h"
#include "app/native/desktop.h"
#include "app/native/game_services.h"
#include "app/native/headless.h"
#include "app/native/native_services.h"
#include "app/native/prefs_cli.h"
#include "platform/gl/screenshot.h"
#include "platform/native/openal_audio.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <optional>

namespace {

struct LoadedGame {
    std::optional<GameContent> content;
    Backends backends;
};

LoadedGame LoadDesktopGame(const CommandLine& options) {
    LoadedGame game;
    game.content = LoadGameContent(options.data);
    if (!game.content) return game;
    ApplyServiceOptions(options, *game.content);
    std::filesystem::path store;
    game.backends.store = OpenStore(options, &store);
    AddAdServices(game.backends, *game.content);
    game.backends.audio = engine::OpenDefaultAudioBackend();
    AddNativeServices(game.backends, options, store, true);
    return game;
}

}  // namespace

int RunDesktopGame(const CommandLine& options) {
    // The game takes no typed text, so the X input method need not parse the locale's compose table (a
    // large file, read at every start); a user's own setting wins. Set before any other thread runs.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Data, store and audio device load on a worker while the window and its driver come up: both take
    // a while, and the first frame waits for both.
    std::future<LoadedGame> loading = std::async(std::launch::async, LoadDesktopGame, std::cref(options));
    std::optional<GameContent> content;
    DesktopOptions window;
    window.width = options.width;
    window.height = options.height;
    window.noWindowHint = "running the headless game instead";
    // Knobs for start-up benchmarks of the real front end.
    if (const char* quit = std::getenv("LOOPLINE_QUIT_AFTER_SECONDS"))
        window.maxSeconds = std::strtof(quit, nullptr);
    window.reportFirstFrame = std::getenv("LOOPLINE_REPORT_FIRST_FRAME") != nullptr;
    const int result = RunDesktop(
        [&] {
            LoadedGame loaded = loading.get();
            DesktopGame game;
            if (!loaded.content) return game;
            content = std::move(loaded.content);  // outlives the loop, which refers to it
            game.dataFolder = content->folder;
            game.loop = std::make_unique<FrontEndLoop>(*content, std::move(loaded.backends));
            return game;
        },
        window);
    if (result != kDesktopNoDisplay) return result;
    // RunDesktop has said why in its one line; the game still runs, without a window. What was loaded
    // for the window is let go of first: the headless run opens the same store.
    if (loading.valid()) {
        try {
            loading.get();
        } catch (const std::exception&) {
            // the headless run meets the same error and reports it
        }
    }
    CommandLine headless = options;
    headless.mode = CommandLine::Mode::Headless;
    return RunHeadless(headless);
}

int RunGameScreenshot(const CommandLine& options) {
    std::optional<FixedStepPlay> play = PrepareFixedStepPlay(options);
    if (!play) return 2;
    std::filesystem::path store;
    Backends backends = FixedStepBackends(options, *play, &store);
    FrontEndLoop loop(play->content, std::move(backends));
    PlayFixedSteps(loop, *play, options, options.width, options.height);

    // The frames are played; the screenshot only draws the last one.
    engine::gl::ScreenshotOptions shot;
    shot.file = options.screenshot;
    shot.seconds = 0;
    shot.width = options.width;
    shot.height = options.height;
    shot.frameTime = static_cast<float>(options.frameSeconds);
    shot.shaderFolder = FindShaderFolder(play->content.folder);
    switch (engine::gl::RenderScreenshot(loop.world(), shot)) {
        case engine::gl::FrontEndResult::Ok:
            return 0;
        case engine::gl::FrontEndResult::NoDisplay:
            return kDesktopNoDisplay;
        default:
            return 1;
    }
}
