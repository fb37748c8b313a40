// Window and screenshot runs of the game: the same loop, data and store as the headless run.
#include "app/native/game_front_end.h"

#include "app/automation/play_session.h"
#include "app/core/front_end_loop.h"
#include "app/native/desktop.h"
#include "app/native/game_services.h"
#include "app/native/headless.h"
#include "app/native/native_services.h"
#include "app/native/prefs_cli.h"
#include "feedback/sound_clips.h"
#include "platform/gl/screenshot.h"
#include "platform/native/openal_audio.h"
#include "platform/startup_trace.h"
#include "platform/texture_library.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace {

struct LoadedGame {
    std::unique_ptr<GameContent> content;  // held apart: the loop refers to it
    std::unique_ptr<FrontEndLoop> loop;
};

// The whole game up to its first frame, world and scene included: none of it needs the window, whose
// driver takes longer to come up than all of this. `displayFound` says whether a display answered; without
// one nothing is started, so the headless run that follows begins from a clean slate.
LoadedGame LoadDesktopGame(const CommandLine& options, std::shared_future<bool> displayFound) {
    engine::YieldToTheFirstFrame();
    LoadedGame game;
    std::optional<GameContent> content = LoadGameContent(options.data);
    engine::StartupTrace::Mark("content loaded");
    if (!content) return game;
    ApplyServiceOptions(options, *content);
    game.content = std::make_unique<GameContent>(std::move(*content));
    Backends backends;
    std::filesystem::path store;
    backends.store = OpenStore(options, &store);
    engine::StartupTrace::Mark("store open");
    AddAdServices(backends, *game.content);
    backends.audio = engine::OpenDefaultAudioBackend();
    AddNativeServices(backends, options, store, true);
    if (!displayFound.get()) return game;
    game.loop = std::make_unique<FrontEndLoop>(*game.content, std::move(backends));
    game.loop->Start(options.width, options.height);
    engine::StartupTrace::Mark("world built");
    return game;
}

}  // namespace

int RunDesktopGame(const CommandLine& options) {
    // The game takes no typed text, so the X input method need not parse the locale's compose table (a
    // large file, read at every start); a user's own setting wins. Set before any other thread runs.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Images the first frame shows are painted on workers as soon as their scene names them.
    engine::TextureLibrary::EnablePaintAhead(true);
    // The clips are first played a few frames after the first: on few cores they are made after it.
    const bool fewCores = engine::UsableCores() < engine::kFewCores;
    if (fewCores) SoundClips::HoldPrepare(true);
    // Data, store, audio device and the first scene load on a worker while the window and its driver come
    // up: both take a while, and the first frame waits for both. Declared before the promise, so that an
    // unkept promise is broken (and the worker let go) before the future waits for the worker.
    std::future<LoadedGame> loading;
    std::promise<bool> display;
    loading =
        std::async(std::launch::async, LoadDesktopGame, std::cref(options), display.get_future().share());
    bool displayTold = false;
    auto tellDisplay = [&](bool found) {
        if (displayTold) return;
        displayTold = true;
        display.set_value(found);
    };
    std::unique_ptr<GameContent> content;
    DesktopOptions window;
    window.width = options.width;
    window.height = options.height;
    window.noWindowHint = "running the headless game instead";
    // Knobs for start-up benchmarks of the real front end.
    if (const char* quit = std::getenv("LOOPLINE_QUIT_AFTER_SECONDS"))
        window.maxSeconds = std::strtof(quit, nullptr);
    window.reportFirstFrame = std::getenv("LOOPLINE_REPORT_FIRST_FRAME") != nullptr;
    window.displayFound = [&] { tellDisplay(true); };
    if (fewCores) window.firstFrameShown = [] { SoundClips::HoldPrepare(false); };
    const int result = RunDesktop(
        [&] {
            LoadedGame loaded = loading.get();
            DesktopGame game;
            if (!loaded.loop) return game;
            content = std::move(loaded.content);  // outlives the loop, which refers to it
            game.dataFolder = content->folder;
            game.loop = std::move(loaded.loop);
            return game;
        },
        window);
    tellDisplay(false);
    if (result != kDesktopNoDisplay) return result;
    SoundClips::HoldPrepare(false);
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
