// AdWorld: the shared fixture of the ad tests.
#include "support/ad_world.h"

#include "platform/dispatcher.h"
#include "platform/prefs.h"

#include <memory>

AdWorld::AdWorld() {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    auto backend = std::make_unique<engine::ScriptedAds>();
    // The raw pointer is taken before the move, which empties the unique_ptr. It is only borrowed:
    // the backend belongs to Ads from the next line on. The analytics sink is handled alike.
    ads = backend.get();
    engine::Ads::SetBackend(std::move(backend));
    auto sink = std::make_unique<engine::RecordingAnalytics>();
    analytics = sink.get();
    engine::Analytics::SetSink(std::move(sink));
}

AdWorld::~AdWorld() {
    engine::Ads::SetBackend(nullptr);
    engine::Analytics::SetSink(nullptr);
    engine::Http::SetBackend(nullptr);
}

// Call this before Start, which sets a config URL only when http is already filled in.
void AdWorld::ServeConfig(const std::string& body) {
    auto canned = std::make_unique<CannedHttp>();
    canned->response.result = engine::HttpResponse::Result::Ok;
    canned->response.status = 200;
    canned->response.body = body;
    http = canned.get();
    engine::Http::SetBackend(std::move(canned));
}

ADManager& AdWorld::Start(bool showDebugTool) {
    auto& m = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
    m.VideoADUnit = "video";
    m.BannerADUnit = "banner";
    m.InterstitialADUnit = "inter";
    m.SDKKey = "key";
    m.adPlatform = "house";
    m.ShowDebugTool = showDebugTool;
    if (http) m.configUrl = "http://config.test/config.json";
    manager = &m;
    // Settle does nothing while the dispatcher is empty, so one frame is run first to let the new
    // manager queue its work.
    Step();
    Settle();
    return m;
}

void AdWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

void AdWorld::RunFor(float seconds) {
    // Adding a half rounds to the nearest frame; plain truncation could lose one when the division
    // lands just under a whole number.
    Step(static_cast<int>(seconds / kFrame + 0.5f));
}

void AdWorld::Settle() {
    for (int i = 0; i < 60 && world.dispatcher().Pending() > 0; ++i) Step();
}
