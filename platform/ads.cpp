// The ad package facade, its main-thread delivery and the no-fill default backend.
#include "platform/ads.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

// Passes the game's ad calls to one installed backend and brings that backend's events back to
// listeners. A backend builds an event with MakeAdEvent and hands it to Raise; Post wraps it in a
// task for the connected dispatcher, and Deliver, run by that task, picks the Event to invoke by
// format and kind. The backend, the dispatcher link and the event tables are function-local
// statics, built on first use. Only the link is guarded by a mutex, so backend changes and calls
// belong on the main thread.
std::unique_ptr<AdBackend>& BackendSlot() {
    static std::unique_ptr<AdBackend> backend;
    return backend;
}

struct Link {
    std::mutex mutex;
    Dispatcher::Remote mainThread;
};
Link& MainThreadLink() {
    static Link link;
    return link;
}

// Indexed by the numeric value of AdFormat, so the size must grow with that enum.
std::array<AdFormatEvents, 4>& AllEvents() {
    static std::array<AdFormatEvents, 4> events;
    return events;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
    }
    return "";
}

// Leaves error and reward at their defaults; a caller reporting a failure or a reward fills them
// in before raising.
AdEvent MakeAdEvent(AdEventKind kind, AdFormat format, const std::string& adUnitId) {
    AdEvent event;
    event.kind = kind;
    event.format = format;
    event.adUnitId = adUnitId;
    event.info.adUnitIdentifier = adUnitId;
    event.info.format = AdFormatName(format);
    return event;
}

void AdBackend::Raise(AdEvent event) {
    Ads::Post(std::move(event));
}

void NoFillAds::Initialize() {
    // Rewarded is only a filler here, since Deliver handles SdkInitialized before it looks at the
    // format.
    Raise(MakeAdEvent(AdEventKind::SdkInitialized, AdFormat::Rewarded, ""));
}

void NoFillAds::Load(AdFormat format, const std::string& adUnitId) {
    AdEvent event = MakeAdEvent(AdEventKind::LoadFailed, format, adUnitId);
    event.error = {204, "no fill"};
    Raise(std::move(event));
}

void NoFillAds::Show(AdFormat format, const std::string& adUnitId) {
    AdEvent event = MakeAdEvent(AdEventKind::DisplayFailed, format, adUnitId);
    event.error = {-1, "no ad loaded"};
    Raise(std::move(event));
}

void NoFillAds::CreateBanner(const std::string& adUnitId, BannerPosition) {
    // Reports the banner as an ordinary load failure, so banner listeners get OnAdLoadFailedEvent
    // with code 204.
    Load(AdFormat::Banner, adUnitId);
}

AdBackend& Ads::Backend() {
    auto& slot = BackendSlot();
    // Filling the slot on demand is also what makes SetBackend(nullptr) work: the slot stays empty
    // until the next call here.
    if (!slot) slot = std::make_unique<NoFillAds>();
    return *slot;
}

void Ads::SetBackend(std::unique_ptr<AdBackend> backend) {
    // The old backend's threads end before the new one starts.
    BackendSlot().reset();
    BackendSlot() = std::move(backend);
}

void Ads::Connect(Dispatcher::Remote mainThread) {
    Link& link = MainThreadLink();
    std::lock_guard lock(link.mutex);
    link.mainThread = std::move(mainThread);
}

void Ads::Disconnect() {
    // A default-constructed Remote takes the place of the old link.
    Connect({});
}

AdFormatEvents& Ads::Events(AdFormat format) {
    return AllEvents()[static_cast<std::size_t>(format)];
}

Event<>& Ads::OnSdkInitializedEvent() {
    static Event<> event;
    return event;
}

void Ads::Post(AdEvent event) {
    Link& link = MainThreadLink();
    // Held across Enqueue, so once Connect or Disconnect has returned, no Post is still using the
    // earlier link.
    std::lock_guard lock(link.mutex);
    // The task owns the event, because it can run after Post has returned.
    link.mainThread.Enqueue([event = std::move(event)] { Deliver(event); });
}

void Ads::Deliver(const AdEvent& e) {
    if (e.kind == AdEventKind::SdkInitialized) {
        OnSdkInitializedEvent().Invoke();
        return;
    }
    AdFormatEvents& on = Events(e.format);
    switch (e.kind) {
        case AdEventKind::Loaded:
            on.OnAdLoadedEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::LoadFailed:
            on.OnAdLoadFailedEvent.Invoke(e.adUnitId, e.error);
            break;
        case AdEventKind::Displayed:
            on.OnAdDisplayedEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::DisplayFailed:
            on.OnAdDisplayFailedEvent.Invoke(e.adUnitId, e.error, e.info);
            break;
        case AdEventKind::Clicked:
            on.OnAdClickedEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::RevenuePaid:
            on.OnAdRevenuePaidEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::Hidden:
            on.OnAdHiddenEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::RewardReceived:
            on.OnAdReceivedRewardEvent.Invoke(e.adUnitId, e.reward, e.info);
            break;
        case AdEventKind::Expanded:
            on.OnAdExpandedEvent.Invoke(e.adUnitId, e.info);
            break;
        case AdEventKind::Collapsed:
            on.OnAdCollapsedEvent.Invoke(e.adUnitId, e.info);
            break;
        // Already handled above; the case keeps the switch covering every kind.
        case AdEventKind::SdkInitialized:
            break;
    }
}

}  // namespace engine
