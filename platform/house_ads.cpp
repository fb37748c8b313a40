// HouseAds: loading as the inventory answers, showing on the main thread.
#include "platform/house_ads.h"

#include "platform/debug_log.h"
#include "platform/house_ad_card.h"

namespace engine {

// Serves ads from a single inventory document, fetched when the first load needs it. Load queues a
// slot, OnInventory parses the answer, and Settle picks a creative for each waiting slot and
// stores it in _ready, where Show and ShowBanner find it. The answer may come on another thread,
// so _mutex guards that shared state, and events are raised only after it is released, so that
// handlers may call back in. Cards on screen report through callbacks that hold copies, which lets
// them outlive this object.
HouseAds::HouseAds(Options options, std::unique_ptr<HttpBackend> http)
    : _options(std::move(options)), _http(std::move(http)) {}

HouseAds::~HouseAds() {
    std::unique_ptr<HttpBackend> http;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        // Moved out so that the backend is destroyed with the lock free. Its destructor ends
        // fetches by calling OnInventory, which takes _mutex and would deadlock if it were held
        // here. _stop is already set by then, so the late answer touches nothing else.
        http = std::move(_http);
    }
    http.reset();  // a fetch in flight ends now, and its answer is ignored
}

// Static, so a card still on screen can raise events after this backend is gone. The creative is
// null when there is none to describe, and the event's network, identifier and revenue then stay
// as MakeAdEvent left them.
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

// Fetches nothing; the inventory waits for the first Load. The format and the empty unit only fill
// the event's fields.
void HouseAds::Initialize() {
    RaiseFor(AdEventKind::SdkInitialized, AdFormat::Rewarded, "", nullptr);
}

void HouseAds::Load(AdFormat format, const std::string& adUnitId) {
    const Slot slot{format, adUnitId};
    std::unique_lock lock(_mutex);
    // Two cases are settled without a fetch: a kept inventory answers from memory, and an empty
    // address fails with the reason given here. With an inventory at hand that reason is not used
    // for a failure.
    if (_inventory || _options.inventoryUrl.empty()) {
        const Outcome outcome = Settle(slot, "no inventory address");
        // Handlers may call Load or IsReady, which lock the same non-recursive mutex.
        lock.unlock();
        Report(outcome);
        return;
    }
    _waiting.push_back(slot);
    if (_fetching || _stop || !_http) return;
    // Set while still locked, so a second load arriving now joins _waiting instead of starting
    // another fetch.
    _fetching = true;
    // A backend may answer inside Fetch, as OfflineHttp does, and OnInventory then locks _mutex on
    // this very thread.
    lock.unlock();
    HttpRequest request;
    request.url = _options.inventoryUrl;
    request.maxBodyBytes = _options.maxInventoryBytes;
    request.caFile = _options.caFile;
    // The answer may come at once on this thread, or later on the backend's.
    _http->Fetch(std::move(request), [this](HttpResponse response) { OnInventory(response); });
}

void HouseAds::OnInventory(const HttpResponse& response) {
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(_mutex);
        // Cleared on failure as well, which is what lets the next load try the address again.
        _fetching = false;
        if (_stop) return;
        std::string why;
        if (!response.ok()) {
            why = std::string(HttpResultName(response.result)) + ": " + response.error;
        } else {
            std::string error, warnings;
            _inventory = ParseHouseInventory(response.body, &error, &warnings);
            if (!warnings.empty()) Debug::LogWarning("House ads: " + _options.inventoryUrl + ": " + warnings);
            if (!_inventory) why = error;
        }
        // Every load that waited shares this answer; a failed one is asked for again by the next load.
        for (const Slot& slot : _waiting) outcomes.push_back(Settle(slot, why));
        _waiting.clear();
    }
    for (const Outcome& outcome : outcomes) Report(outcome);
}

// Two waiting loads of the same slot each get a pick and an event; the later pick replaces the
// earlier one in _ready.
HouseAds::Outcome HouseAds::Settle(const Slot& slot, const std::string& why) {
    Outcome outcome{slot, std::nullopt, why};
    if (!_inventory) return outcome;
    std::vector<const HouseCreative*> fits;
    for (const HouseCreative& c : _inventory->creatives)
        if (c.format == slot.first) fits.push_back(&c);
    if (fits.empty()) {
        outcome.why = "no creative of this format";
        return outcome;
    }
    // Creatives of a format take turns: with three that fit, the picks run 0, 1, 2, 0. The counter
    // belongs to the format, so different ad units share one rotation. The pick is a copy.
    outcome.pick = *fits[_next[slot.first]++ % fits.size()];
    _ready[slot] = *outcome.pick;
    return outcome;
}

void HouseAds::Report(const Outcome& outcome) {
    const auto& [format, unit] = outcome.slot;
    if (!outcome.pick) {
        // One line per failed load: the address and the reason, never the document.
        Debug::LogWarning("House ads: load of " + unit + " failed (" + outcome.why + ")");
        RaiseFor(AdEventKind::LoadFailed, format, unit, nullptr);
        return;
    }
    RaiseFor(AdEventKind::Loaded, format, unit, &*outcome.pick);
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
            // One load covers one show: the ad is taken out here, and the next Show needs another
            // Load.
            _ready.erase(it);
        }
    }
    if (!creative || _card) {
        RaiseFor(AdEventKind::DisplayFailed, format, adUnitId, creative ? &*creative : nullptr);
        return;
    }
    // The card keeps its callback long after this call, so the callback captures copies and not
    // this object.
    const HouseCreative shown = *creative;
    _card = &HouseAdCard::Open(shown, format, [format, adUnitId, shown](AdEventKind kind) {
        RaiseFor(kind, format, adUnitId, &shown);
    });
    // Raised after Open has returned and _card is set, so a handler already finds the card through
    // card().
    RaiseFor(AdEventKind::Displayed, format, adUnitId, &shown);
    RaiseFor(AdEventKind::RevenuePaid, format, adUnitId, &shown);
}

// Only loads; nothing appears until ShowBanner. The position is not used, since the strip is built
// at the bottom centre.
void HouseAds::CreateBanner(const std::string& adUnitId, BannerPosition) {
    _bannerUnit = adUnitId;
    Load(AdFormat::Banner, adUnitId);
}

void HouseAds::ShowBanner(const std::string& adUnitId) {
    {
        std::lock_guard lock(_mutex);
        auto it = _ready.find({AdFormat::Banner, adUnitId});
        // Copied and left in _ready, unlike in Show, so a banner can be hidden and shown again
        // without a new load. A creative loaded while a banner is up appears the next time one is
        // shown.
        if (it != _ready.end()) _bannerCreative = it->second;
    }
    if (!_bannerCreative || _banner) return;
    const HouseCreative shown = *_bannerCreative;
    _banner = &HouseAdCard::Open(shown, AdFormat::Banner, [adUnitId, shown](AdEventKind kind) {
        RaiseFor(kind, AdFormat::Banner, adUnitId, &shown);
    });
    RaiseFor(AdEventKind::RevenuePaid, AdFormat::Banner, adUnitId, &shown);
}

// There is at most one banner, so the unit is not compared. Destroying the object directly
// bypasses Close, so no Hidden event is raised. Clearing the reference lets ShowBanner open a new
// strip straight away.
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
