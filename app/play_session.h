// What plays a headless run besides the game itself: the bot, the input script and the observer that
// reports on them. The runner calls it around every frame.
#pragma once

#include "app/bot.h"
#include "app/play_observer.h"
#include "app/script_input.h"
#include "app/upgrade_panel_view.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

struct CommandLine;

class PlaySession {
public:
    // Loads the script, if any; throws ScriptError on a bad one (before anything else is touched).
    explicit PlaySession(const CommandLine& options);

    // `frameSeconds` is the step the world is about to take.
    void BeforeStep(engine::World& world, float frameSeconds);
    void AfterStep(engine::World& world);
    void AddToReport(nlohmann::json& report) const;

private:
    std::unique_ptr<Bot> _bot;
    std::optional<ScriptPlayer> _script;
    UpgradePanelView _panel;
    std::unique_ptr<PlayObserver> _observer;  // created with the first frame, once the store is open
    double _frameTime = 0;
};
