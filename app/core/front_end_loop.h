// The one loop every front end runs: it installs the backends it is given, builds the world from the
// loaded data and steps frames. A front end supplies only what differs: the window or none, the input
// source, the clock and the main-loop style.
#pragma once

#include "app/core/game_content.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/attribution.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/http.h"
#include "platform/prefs.h"
#include "platform/review.h"
#include "platform/social.h"
#include "platform/world.h"

#include <functional>
#include <memory>

// The backends of one run. A null member keeps the engine's default (in-memory store, silent audio,
// logging haptics, no network, ads that never fill, no analytics, attribution or social SDK, no
// in-app review, no address opened).
struct Backends {
    std::unique_ptr<engine::PrefsBackend> store;
    std::unique_ptr<engine::AudioBackend> audio;
    std::unique_ptr<engine::HapticsBackend> haptics;
    std::unique_ptr<engine::HttpBackend> http;
    std::unique_ptr<engine::AdBackend> ads;
    std::unique_ptr<engine::AnalyticsSink> analytics;
    std::unique_ptr<engine::AttributionBackend> attribution;
    std::unique_ptr<engine::SocialBackend> social;
    std::unique_ptr<engine::ReviewBackend> review;
    std::unique_ptr<engine::UrlOpenerBackend> urls;
};

// Called around every frame (bots, scripts, observers); the frame time is the step about to be taken.
struct FrameHooks {
    std::function<void(engine::World&, float)> beforeFrame;
    std::function<void(engine::World&)> afterFrame;
};

class FrontEndLoop {
public:
    // Installs the backends and makes the world; nothing of the game exists before Start.
    FrontEndLoop(const GameContent& content, Backends backends);
    // Quits the world (the game's quit hooks run), destroys it, then puts the default backends back.
    ~FrontEndLoop();
    FrontEndLoop(const FrontEndLoop&) = delete;
    FrontEndLoop& operator=(const FrontEndLoop&) = delete;

    // Fixed-step runs may take frames longer than the engine's cap; those are not shortened.
    void UseFixedFrame(float frameSeconds);
    void SetHooks(FrameHooks hooks) { _hooks = std::move(hooks); }

    // The run starts where the game does: the first scene, whose analytics manager loads the level.
    void Start(int width, int height);
    void Resize(int width, int height);

    void Frame(float frameSeconds);
    // Whole frames of `frameSeconds` for `seconds`, counted up front so float drift in the clock adds or
    // drops none; stops early when the game quits. Returns the frames run.
    long long RunFrames(double seconds, double frameSeconds);

    // The app went to the background (hidden page, locked phone, minimised window) or came back.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }

    void Quit() { _world->Quit(); }
    bool quitRequested() const { return _world->quitRequested(); }
    engine::World& world() { return *_world; }
    const GameContent& content() const { return _content; }

private:
    const GameContent& _content;
    std::unique_ptr<engine::World> _world;
    FrameHooks _hooks;
    bool _paused = false;
};
