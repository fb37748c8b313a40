// What plays a run besides the game itself: the bot, the input script and the observer that reports on
// them. The front end's loop calls it around every frame.
#pragma once

#include "app/automation/bot.h"
#include "app/automation/play_observer.h"
#include "app/automation/script_input.h"
#include "app/automation/upgrade_panel_view.h"
#include "app/core/front_end_loop.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct PlayOptions {
    std::optional<std::filesystem::path> script;
    std::string bot;  // empty: no bot
};

class PlaySession {
public:
    // Loads the script, if any; throws ScriptError on a bad one (before anything else is touched).
    explicit PlaySession(const PlayOptions& options);

    // `frameSeconds` is the step the world is about to take.
    void BeforeStep(engine::World& world, float frameSeconds);
    void AfterStep(engine::World& world);
    void AddToReport(nlohmann::json& report) const;
    // BeforeStep and AfterStep as the loop's frame hooks; the session must outlive the loop's frames.
    FrameHooks Hooks();

private:
    std::unique_ptr<Bot> _bot;
    std::optional<ScriptPlayer> _script;
    UpgradePanelView _panel;
    std::unique_ptr<PlayObserver> _observer;  // created with the first frame, once the store is open
    double _frameTime = 0;
};
