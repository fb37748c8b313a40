// Backends in, world up, frames stepped; everything torn down in the reverse order.
#include "app/core/front_end_loop.h"

#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/screen.h"

#include <cmath>
#include <iostream>

FrontEndLoop::FrontEndLoop(const GameContent& content, Backends backends) : _content(content) {
    if (backends.store) engine::PlayerPrefs::SetBackend(std::move(backends.store));
    if (backends.audio) engine::Audio::SetBackend(std::move(backends.audio));
    if (backends.haptics) engine::Haptics::SetBackend(std::move(backends.haptics));
    if (backends.http) engine::Http::SetBackend(std::move(backends.http));
    if (backends.ads) engine::Ads::SetBackend(std::move(backends.ads));
    if (backends.analytics) engine::Analytics::SetSink(std::move(backends.analytics));
    if (backends.attribution) engine::Attribution::SetBackend(std::move(backends.attribution));
    if (backends.social) engine::Social::SetBackend(std::move(backends.social));
    if (backends.review) engine::ReviewManager::SetBackend(std::move(backends.review));
    if (backends.urls) engine::Application::SetUrlBackend(std::move(backends.urls));
    _world = std::make_unique<engine::World>();
}

FrontEndLoop::~FrontEndLoop() {
    _world->Quit();
    _world.reset();
    // Ads first: its worker may still be fetching through the network backend.
    engine::Ads::SetBackend(nullptr);
    engine::Http::SetBackend(nullptr);
    engine::Application::SetUrlBackend(nullptr);
    engine::ReviewManager::SetBackend(nullptr);
    engine::Social::SetBackend(nullptr);
    engine::Attribution::SetBackend(nullptr);
    engine::Analytics::SetSink(nullptr);
    engine::Haptics::SetBackend(nullptr);
    engine::Audio::SetBackend(nullptr);
    engine::PlayerPrefs::SetBackend(nullptr);
}

void FrontEndLoop::UseFixedFrame(float frameSeconds) {
    if (frameSeconds > _world->time().maximumDeltaTime) _world->time().maximumDeltaTime = frameSeconds;
}

void FrontEndLoop::Start(int width, int height) {
    Resize(width, height);
    if (auto strings = engine::Localization::Load(_content.folder.string(), "en"); !strings)
        std::cerr << "loopline: " << strings.error << "\n";
    engine::Application::SetIdentifier(_content.data.services.packageId);
    RegisterScenes(*_world, _content.data, _content.flow);
    _world->LoadScene(_content.flow.firstScene);
}

void FrontEndLoop::Resize(int width, int height) {
    if (width > 0 && height > 0) engine::Screen::SetSize(width, height);
}

void FrontEndLoop::Frame(float frameSeconds) {
    if (_hooks.beforeFrame) _hooks.beforeFrame(*_world, frameSeconds);
    _world->Step(frameSeconds);
    if (_hooks.afterFrame) _hooks.afterFrame(*_world);
}

long long FrontEndLoop::RunFrames(double seconds, double frameSeconds) {
    const long long total = static_cast<long long>(std::ceil(seconds / frameSeconds - 1e-9));
    const float dt = static_cast<float>(frameSeconds);
    long long frames = 0;
    for (; frames < total && !_world->quitRequested(); ++frames) Frame(dt);
    return frames;
}

void FrontEndLoop::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    _world->SetApplicationPaused(paused);
}
