// AdWorld: an ad manager on the scripted ad backend, an in-memory store and a recording analytics sink,
// stepped at 60 frames a second. The backend is the process-wide one; the fixture puts the defaults back.
#pragma once

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "platform/http.h"
#include "platform/scripted_ads.h"
#include "platform/world.h"

#include <functional>
#include <string>
#include <vector>

// Answers every fetch at once with one canned response, remembering the URLs asked for.
class CannedHttp : public engine::HttpBackend {
public:
    engine::HttpResponse response;
    std::vector<std::string> urls;
    void Fetch(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        urls.push_back(request.url);
        done(response);
    }
};

class AdWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    AdWorld();
    ~AdWorld();

    // Answers the configuration fetch with this body (status 200); without a call there is no network.
    void ServeConfig(const std::string& body);
    // Creates the ad manager (units "video", "banner", "inter"; a config URL when one is served) and steps
    // until the start-up events have been delivered.
    ADManager& Start(bool showDebugTool = false);
    void Step(int frames = 1);
    void RunFor(float seconds);
    // Steps until nothing is left in the dispatcher (at most a second).
    void Settle();

    engine::World world;
    engine::ScriptedAds* ads = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    CannedHttp* http = nullptr;
    ADManager* manager = nullptr;
};
