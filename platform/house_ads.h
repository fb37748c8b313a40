// HouseAds: the house ad network as an ad backend. Loads wait on one fetch of the inventory document (once
// it has succeeded, it is kept for the run); the events are raised from whichever thread the HTTP backend
// answers on, so it needs no thread of its own and runs on a page's single thread too. Shows happen on the
// main thread as cards over the game. With no inventory URL, or a failing one, loads fail.
#pragma once

#include "platform/ads.h"
#include "platform/house_inventory.h"
#include "platform/http.h"
#include "platform/object.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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
    // Ends a fetch in flight; cards on screen stay until their world goes.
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
    // A load's outcome, raised once the lock is let go.
    struct Outcome {
        Slot slot;
        std::optional<HouseCreative> pick;
        std::string why;
    };
    void OnInventory(const HttpResponse& response);
    Outcome Settle(const Slot& slot, const std::string& why);  // under the lock
    static void Report(const Outcome& outcome);
    static void RaiseFor(AdEventKind kind, AdFormat format, const std::string& unit, const HouseCreative* c);

    Options _options;
    bool _verbose = false;

    std::mutex _mutex;           // everything below up to the main-thread part
    std::vector<Slot> _waiting;  // loads asked for while the inventory is on its way
    bool _fetching = false;
    bool _stop = false;
    std::map<Slot, HouseCreative> _ready;
    std::optional<HouseInventory> _inventory;
    std::map<AdFormat, std::size_t> _next;
    std::unique_ptr<HttpBackend> _http;  // called on the main thread only

    // Main thread only.
    std::optional<HouseCreative> _bannerCreative;
    std::string _bannerUnit;
    Ref<HouseAdCard> _card;
    Ref<HouseAdCard> _banner;
};

}  // namespace engine
