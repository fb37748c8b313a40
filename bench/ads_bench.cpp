// Per-frame cost of the ad managers and of an idle HTTP client, and the time from a rewarded show request
// to the first frame with the house video card on screen.
#include "ads/ad_manager.h"
#include "platform/house_ad_card.h"
#include "platform/house_ads.h"
#include "platform/native/curl_http.h"
#include "platform/prefs.h"
#include "platform/scripted_ads.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameWithoutAds(benchmark::State& state) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    engine::World world;
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_FrameWithoutAds)->Unit(benchmark::kMicrosecond);

// The ad manager and its three format managers, the interstitial timer armed and counting.
void BM_FrameWithAdManagers(benchmark::State& state) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    engine::Ads::SetBackend(std::make_unique<engine::ScriptedAds>());
    {
        engine::World world;
        auto& manager = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
        manager.VideoADUnit = "video";
        manager.BannerADUnit = "banner";
        manager.InterstitialADUnit = "inter";
        for (int i = 0; i < 10; ++i) world.Step(kFrame);
        for (auto _ : state) world.Step(kFrame);
    }
    engine::Ads::SetBackend(nullptr);
}
BENCHMARK(BM_FrameWithAdManagers)->Unit(benchmark::kMicrosecond);

// A curl client installed with nothing to fetch: its worker sleeps, so a frame should cost what it did.
void BM_FrameWithIdleHttpClient(benchmark::State& state) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    engine::Http::SetBackend(std::make_unique<engine::CurlHttp>());
    {
        engine::World world;
        world.Step(kFrame);
        for (auto _ : state) world.Step(kFrame);
    }
    engine::Http::SetBackend(nullptr);
}
BENCHMARK(BM_FrameWithIdleHttpClient)->Unit(benchmark::kMicrosecond);

class InventoryHttp : public engine::HttpBackend {
public:
    void Fetch(engine::HttpRequest, std::function<void(engine::HttpResponse)> done) override {
        engine::HttpResponse r;
        r.result = engine::HttpResponse::Result::Ok;
        r.status = 200;
        r.body =
            R"({"creatives": [{"id": "r", "format": "rewarded", "title": "Loop Rush", "text": "Race!"}]})";
        done(std::move(r));
    }
};

// Show with a loaded ad, then the frame that lays the card out; the card is closed and a new ad loaded
// outside the timing.
void BM_VideoCardRequestToFirstFrame(benchmark::State& state) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    engine::World world;
    engine::Ads::Connect(world.dispatcher().remote());
    engine::HouseAds::Options options;
    options.inventoryUrl = "http://inventory.test/inventory.json";
    auto backend = std::make_unique<engine::HouseAds>(options, std::make_unique<InventoryHttp>());
    engine::HouseAds& house = *backend;
    engine::Ads::SetBackend(std::move(backend));
    for (auto _ : state) {
        state.PauseTiming();
        house.Load(engine::AdFormat::Rewarded, "video");
        while (!house.IsReady(engine::AdFormat::Rewarded, "video")) world.Step(kFrame);
        state.ResumeTiming();
        house.Show(engine::AdFormat::Rewarded, "video");
        world.Step(kFrame);
        benchmark::DoNotOptimize(house.card());
        state.PauseTiming();
        if (engine::HouseAdCard* card = house.card()) card->Close();
        world.Step(kFrame);
        state.ResumeTiming();
    }
    engine::Ads::SetBackend(nullptr);
    engine::Ads::Disconnect();
}
BENCHMARK(BM_VideoCardRequestToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
