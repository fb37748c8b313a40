// The headless front end: the game run with a fixed frame time, then a JSON report.
#pragma once

#include "app/automation/play_session.h"
#include "app/native/cli.h"

#include "app/core/front_end_loop.h"

#include <filesystem>
#include <memory>
#include <optional>

int RunHeadless(const CommandLine& options);

// What a fixed-step run (headless or screenshot) plays: the data and the bot or script.
struct FixedStepPlay {
    GameContent content;
    std::unique_ptr<PlaySession> session;
};
// Broken data or a bad script stop the run before the store is opened: one line on stderr, nothing back
// (exit code 2).
std::optional<FixedStepPlay> PrepareFixedStepPlay(const CommandLine& options);
// The backends of a run without a window: the store of --save, the native services without a browser,
// and the ads of the content's configuration. `storeFile` gets the store's path.
Backends FixedStepBackends(const CommandLine& options, const FixedStepPlay& play,
                           std::filesystem::path* storeFile);
// Starts the game at `width` x `height` in `loop` and plays --seconds in frames of --dt. Returns the frames.
long long PlayFixedSteps(FrontEndLoop& loop, FixedStepPlay& play, const CommandLine& options, int width,
                         int height);
