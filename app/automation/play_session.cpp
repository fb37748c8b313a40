// The run's bot, script and observer, stepped with the frames.
#include "app/automation/play_session.h"

#include "platform/world.h"

PlaySession::PlaySession(const PlayOptions& options) {
    if (options.script) _script.emplace(LoadScript(*options.script));
    if (!options.bot.empty()) {
        _bot = MakeBot(options.bot);
        if (!_bot) throw ScriptError("unknown bot " + options.bot);
    }
}

void PlaySession::BeforeStep(engine::World& world, float frameSeconds) {
    if (!_observer) _observer = std::make_unique<PlayObserver>();
    _frameTime = world.time().unscaledTime + std::min(frameSeconds, world.time().maximumDeltaTime);
    _observer->BeforeFrame(world, _panel, _frameTime);
    if (_script) _script->BeforeFrame(world, _frameTime);
    if (_bot) _bot->BeforeFrame(world, _panel, _frameTime);
}

void PlaySession::AfterStep(engine::World& world) {
    if (_observer) _observer->AfterFrame(world, _panel, world.time().unscaledTime);
}

FrameHooks PlaySession::Hooks() {
    return {[this](engine::World& world, float frameSeconds) { BeforeStep(world, frameSeconds); },
            [this](engine::World& world) { AfterStep(world); }};
}

void PlaySession::AddToReport(nlohmann::json& report) const {
    if (_observer) {
        _observer->AddToReport(report);
    } else {
        PlayObserver idle;
        idle.AddToReport(report);
    }
    if (_bot)
        report["bot"] = {{"name", _bot->name()},
                         {"sceneTaps", _bot->sceneTaps},
                         {"buttonTaps", _bot->buttonTaps},
                         {"freeTaps", _bot->freeTaps},
                         {"adCloses", _bot->adCloses}};
    if (_script)
        report["script"] = {
            {"events", _script->total()}, {"delivered", _script->delivered()}, {"missed", _script->missed()}};
}
