// HouseAds: loading on the worker, showing on the main thread.
#include "platform/house_ads.h"

#include "platform/debug_log.h"
#include "platform/house_ad_card.h"

#include <future>

namespace engine {

HouseAds::HouseAds(Options options, std::unique_ptr<HttpBackend> http)
    : _options(std::move(options)), _http(std::move(http)) {
    _worker = std::thread([this] { Run(); });
}

HouseAds::~HouseAds() {
    std::unique_ptr<HttpBackend> http;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        http = std::move(_http);
    }
    _wake.notify_all();
    http.reset();  // cancels a fetch the worker may be waiting for
    _worker.join();
}

void HouseAds::RaiseFor(AdEventKind kind, AdFormat format, const std::string& unit, const HouseCreative* c) {
    AdEvent event = MakeAdEvent(kind, format, unit);
    if (c) {
        event.info.networkName = c->network;
        event.info.creativeIdentifier = c->id;
        event.info.revenue = c->revenue;
    }
    if (kind == AdEventKind::LoadFailed) event.error = {204, "no fill"};
    if (kind == AdEventKind::DisplayFailed) event.error = {-1, "no ad loaded"};
    if (kind == AdEventKind::RewardReceived) event.reward = {"reward", 1};
    Raise(std::move(event));
}

void HouseAds::Initialize() {
    RaiseFor(AdEventKind::SdkInitialized, AdFormat::Rewarded, "", nullptr);
}

void HouseAds::Load(AdFormat format, const std::string& adUnitId) {
    std::lock_guard lock(_mutex);
    _jobs.push_back({format, adUnitId});
    _wake.notify_one();
}

void HouseAds::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_stop) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        LoadOnWorker(job);
    }
}

bool HouseAds::EnsureInventory(std::string& why) {
    if (_inventory) return true;
    if (_options.inventoryUrl.empty()) {
        why = "no inventory address";
        return false;
    }
    HttpRequest request;
    request.url = _options.inventoryUrl;
    request.maxBodyBytes = _options.maxInventoryBytes;
    request.caFile = _options.caFile;
    std::promise<HttpResponse> promise;
    std::future<HttpResponse> answer = promise.get_future();
    {
        std::lock_guard lock(_mutex);
        if (_stop || !_http) return false;
        _http->Fetch(request, [&promise](HttpResponse r) { promise.set_value(std::move(r)); });
    }
    const HttpResponse response = answer.get();
    if (!response.ok()) {
        why = std::string(HttpResultName(response.result)) + ": " + response.error;
        return false;
    }
    std::string error, warnings;
    _inventory = ParseHouseInventory(response.body, &error, &warnings);
    if (!warnings.empty()) Debug::LogWarning("House ads: " + _options.inventoryUrl + ": " + warnings);
    if (!_inventory) why = error;
    return _inventory.has_value();
}

void HouseAds::LoadOnWorker(const Job& job) {
    std::string why;
    const HouseCreative* pick = nullptr;
    if (EnsureInventory(why)) {
        std::vector<const HouseCreative*> fits;
        for (const HouseCreative& c : _inventory->creatives)
            if (c.format == job.format) fits.push_back(&c);
        if (fits.empty())
            why = "no creative of this format";
        else
            pick = fits[_next[job.format]++ % fits.size()];
    }
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        if (pick) _ready[{job.format, job.unit}] = *pick;
    }
    if (!pick) {
        // One line per failed load: the address and the reason, never the document.
        Debug::LogWarning("House ads: load of " + job.unit + " failed (" + why + ")");
        RaiseFor(AdEventKind::LoadFailed, job.format, job.unit, nullptr);
        return;
    }
    RaiseFor(AdEventKind::Loaded, job.format, job.unit, pick);
}

bool HouseAds::IsReady(AdFormat format, const std::string& adUnitId) {
    std::lock_guard lock(_mutex);
    return _ready.count({format, adUnitId}) > 0;
}

void HouseAds::Show(AdFormat format, const std::string& adUnitId) {
    std::optional<HouseCreative> creative;
    {
        std::lock_guard lock(_mutex);
        auto it = _ready.find({format, adUnitId});
        if (it != _ready.end()) {
            creative = it->second;
            _ready.erase(it);
        }
    }
    if (!creative || _card) {
        RaiseFor(AdEventKind::DisplayFailed, format, adUnitId, creative ? &*creative : nullptr);
        return;
    }
    const HouseCreative shown = *creative;
    _card = &HouseAdCard::Open(shown, format, [format, adUnitId, shown](AdEventKind kind) {
        RaiseFor(kind, format, adUnitId, &shown);
    });
    RaiseFor(AdEventKind::Displayed, format, adUnitId, &shown);
    RaiseFor(AdEventKind::RevenuePaid, format, adUnitId, &shown);
}

void HouseAds::CreateBanner(const std::string& adUnitId, BannerPosition) {
    _bannerUnit = adUnitId;
    Load(AdFormat::Banner, adUnitId);
}

void HouseAds::ShowBanner(const std::string& adUnitId) {
    {
        std::lock_guard lock(_mutex);
        auto it = _ready.find({AdFormat::Banner, adUnitId});
        if (it != _ready.end()) _bannerCreative = it->second;
    }
    if (!_bannerCreative || _banner) return;
    const HouseCreative shown = *_bannerCreative;
    _banner = &HouseAdCard::Open(shown, AdFormat::Banner, [adUnitId, shown](AdEventKind kind) {
        RaiseFor(kind, AdFormat::Banner, adUnitId, &shown);
    });
    RaiseFor(AdEventKind::RevenuePaid, AdFormat::Banner, adUnitId, &shown);
}

void HouseAds::HideBanner(const std::string&) {
    if (HouseAdCard* banner = _banner.get()) Destroy(banner->gameObject());
    _banner.reset();
}

void HouseAds::ShowMediationDebugger() {
    std::lock_guard lock(_mutex);
    Debug::Log("House ads: inventory " + (_options.inventoryUrl.empty() ? "(none)" : _options.inventoryUrl) +
               ", " + std::to_string(_ready.size()) + " ad(s) ready");
}

}  // namespace engine
