// HouseAds: the house ad network as an ad backend. A worker thread fetches the inventory document (once it
// has succeeded, it is kept for the run), picks a creative per load and raises the package's events from
// that thread; shows happen on the main thread as cards over the game. With no inventory URL, or a
// failing one, loads fail.
#pragma once

#include "platform/ads.h"
#include "platform/house_inventory.h"
#include "platform/http.h"
#include "platform/object.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

class HouseAdCard;

class HouseAds : public AdBackend {
public:
    struct Options {
        std::string inventoryUrl;
        std::size_t maxInventoryBytes = 1024 * 1024;
        std::string caFile;  // empty: the system's trust store
    };

    // `http` carries the inventory fetches; it is this backend's own.
    HouseAds(Options options, std::unique_ptr<HttpBackend> http);
    // Ends a fetch in flight and joins the worker; cards on screen stay until their world goes.
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void SetSdkKey(const std::string&) override {}
    void SetVerboseLogging(bool verbose) override { _verbose = verbose; }
    void Initialize() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    // The card on screen (rewarded or interstitial), if any.
    HouseAdCard* card() const { return _card.get(); }
    HouseAdCard* banner() const { return _banner.get(); }

private:
    using Slot = std::pair<AdFormat, std::string>;
    struct Job {
        AdFormat format;
        std::string unit;
    };
    void Run();
    void LoadOnWorker(const Job& job);
    bool EnsureInventory(std::string& why);
    static void RaiseFor(AdEventKind kind, AdFormat format, const std::string& unit, const HouseCreative* c);

    Options _options;
    bool _verbose = false;

    std::mutex _mutex;  // the jobs, the stop flag, the ready creatives and the HTTP backend
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stop = false;
    std::map<Slot, HouseCreative> _ready;
    std::unique_ptr<HttpBackend> _http;

    // Worker only.
    std::optional<HouseInventory> _inventory;
    std::map<AdFormat, std::size_t> _next;

    // Main thread only.
    std::optional<HouseCreative> _bannerCreative;
    std::string _bannerUnit;
    Ref<HouseAdCard> _card;
    Ref<HouseAdCard> _banner;

    std::thread _worker;
};

}  // namespace engine
