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
#include <optional>

int RunDesktopGame(const CommandLine& options) {
    std::optional<GameContent> content = LoadGameContent(options.data);
    if (!content) return 2;
    ApplyServiceOptions(options, *content);
    int result = 0;
    {
        Backends backends;
        std::filesystem::path store;
        backends.store = OpenStore(options, &store);
        AddAdServices(backends, *content);
        backends.audio = engine::OpenDefaultAudioBackend();
        AddNativeServices(backends, options, store, true);
        FrontEndLoop loop(*content, std::move(backends));
        DesktopOptions window;
        window.width = options.width;
        window.height = options.height;
        window.dataFolder = content->folder;
        window.noWindowHint = "running the headless game instead";
        // Knobs for start-up benchmarks of the real front end.
        if (const char* quit = std::getenv("LOOPLINE_QUIT_AFTER_SECONDS"))
            window.maxSeconds = std::strtof(quit, nullptr);
        window.reportFirstFrame = std::getenv("LOOPLINE_REPORT_FIRST_FRAME") != nullptr;
        result = RunDesktop(loop, window);
    }
    if (result != kDesktopNoDisplay) return result;
    // RunDesktop has said why in its one line; the game still runs, without a window.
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
