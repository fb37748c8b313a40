// Headless runner: the loop on a fixed frame time with the bot or script, then the report.
#include "app/native/headless.h"

#include "app/automation/report.h"
#include "app/core/front_end_loop.h"
#include "app/native/game_services.h"
#include "app/native/native_services.h"
#include "app/native/prefs_cli.h"
#include "app/native/stdout_text.h"
#include "platform/haptics.h"
#include "platform/json_text.h"
#include "platform/output_file.h"
#include "platform/screen.h"

#include <chrono>
#include <cmath>
#include <iostream>

std::optional<FixedStepPlay> PrepareFixedStepPlay(const CommandLine& options) {
    std::optional<GameContent> content = LoadGameContent(options.data);
    if (!content) return std::nullopt;
    // Must come before the move below: FixedStepBackends later takes the inventory address from
    // the moved content.
    ApplyServiceOptions(options, *content);
    try {
        return FixedStepPlay{std::move(*content),
                             std::make_unique<PlaySession>(PlayOptions{options.script, options.bot})};
    } catch (const ScriptError& error) {
        // Only a ScriptError ends as an empty result; any other exception passes on to the caller.
        std::cerr << "loopline: bad script: " << error.what() << "\n";
        return std::nullopt;
    }
}

long long PlayFixedSteps(FrontEndLoop& loop, FixedStepPlay& play, const CommandLine& options, int width,
                         int height) {
    // The frame time and the session's hooks are set before Start, so they are in place from the
    // first frame. With the defaults, 10 seconds at 1/60 come to about 600 frames.
    loop.UseFixedFrame(static_cast<float>(options.frameSeconds));
    loop.SetHooks(play.session->Hooks());
    loop.Start(width, height);
    return loop.RunFrames(options.seconds, options.frameSeconds);
}

Backends FixedStepBackends(const CommandLine& options, const FixedStepPlay& play,
                           std::filesystem::path* storeFile) {
    Backends backends;
    // OpenStore goes first because the next line reads the path through `storeFile`, which
    // therefore must not be null.
    backends.store = OpenStore(options, storeFile);
    AddNativeServices(backends, options, *storeFile, false);
    AddAdServices(backends, play.content);
    return backends;
}

int RunHeadless(const CommandLine& options) {
    std::optional<FixedStepPlay> play = PrepareFixedStepPlay(options);
    if (!play) return 2;
    std::filesystem::path store;
    Backends backends = FixedStepBackends(options, *play, &store);
    // Tens of thousands of taps a game hour; a log line each would cost more than the game.
    backends.haptics = std::make_unique<engine::SilentHaptics>();

    // The clock starts after the data is loaded and the store opened, so `wallSeconds` covers
    // building the loop, its start and the frames.
    auto wallStart = std::chrono::steady_clock::now();
    nlohmann::json report;
    {
        // The loop is built on `play->content`, so `play` is declared outside this block and
        // outlives it. The report is put together inside, while the world still exists; the loop
        // is gone before the text is written.
        FrontEndLoop loop(play->content, std::move(backends));
        loop.world().SetDrawn(false);
        // No screen: the UI is laid out at the default portrait size, or the one asked for.
        const int width = options.sizeGiven ? options.width : engine::Screen::width();
        const int height = options.sizeGiven ? options.height : engine::Screen::height();
        const long long frames = PlayFixedSteps(loop, *play, options, width, height);
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        engine::World& world = loop.world();
        nlohmann::json base;
        base["frames"] = frames;
        base["gameSeconds"] = world.time().time;
        base["wallSeconds"] = wallSeconds;
        base["frameSeconds"] = options.frameSeconds;
        // Without an active scene the entry is a JSON null rather than a missing key.
        base["scene"] = world.activeScene() ? nlohmann::json(world.activeScene()->name()) : nlohmann::json();
        base["save"] = store.string();
        base["analytics"] = AnalyticsFile(options, store).string();
        base["dataFolder"] = play->content.folder.string();
        // The session adds its entries before `base` is moved into BuildReport; after that move
        // `base` must not be used.
        play->session->AddToReport(base);
        report = BuildReport(std::move(base), world);
    }

    const std::string text = engine::JsonText(report) + "\n";
    // Without --report the result of the stdout write is the exit code; with it, a failed file
    // write gives 1.
    if (!options.report) return WriteToStdout(text, "the report");
    try {
        engine::WriteFileAtomically(*options.report, text);
    } catch (const engine::OutputError& error) {
        std::cerr << "loopline: error: the report was not written: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
