// ScriptedAds: the scripted ad backend of the tests.
#include "platform/scripted_ads.h"

#include <algorithm>
#include <thread>

namespace engine {

// Plays an ad service under a test's control: requests are logged in `calls` and answered with
// events shaped by `script`, which is read as each step runs. A load completes at once or waits in
// `_held` for ReleaseLoads; a filled slot enters `_ready`, Show moves it to `_showing`, and Finish
// takes it out and raises the closing events.
int ScriptedAds::Count(const std::string& op, AdFormat format) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.op == op && c.format == format; }));
}

int ScriptedAds::Count(const std::string& op) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.op == op; }));
}

void ScriptedAds::Emit(AdEventKind kind, AdFormat format, const std::string& unit) {
    AdEvent event = MakeAdEvent(kind, format, unit);
    event.info.networkName = script.network;
    event.info.creativeIdentifier = "scripted-" + unit;
    event.info.revenue = script.revenue;
    if (kind == AdEventKind::LoadFailed) event.error = {204, "no fill"};
    if (kind == AdEventKind::DisplayFailed) event.error = {-23, "display failed"};
    if (kind == AdEventKind::RewardReceived) event.reward = {"coins", 1};
    // The join keeps events in order even across threads: Emit returns only after Raise has.
    if (script.otherThreads)
        std::thread([event] { Raise(event); }).join();
    else
        Raise(std::move(event));
}

void ScriptedAds::SetSdkKey(const std::string& key) {
    // Requests that have no format are logged as Rewarded, so a Count by format finds them under
    // that one.
    calls.push_back({"SetSdkKey", AdFormat::Rewarded, key});
}

void ScriptedAds::SetVerboseLogging(bool verbose) {
    calls.push_back({"SetVerboseLogging", AdFormat::Rewarded, verbose ? "on" : "off"});
}

void ScriptedAds::Initialize() {
    calls.push_back({"Initialize", AdFormat::Rewarded, ""});
    Emit(AdEventKind::SdkInitialized, AdFormat::Rewarded, "");
}

void ScriptedAds::CompleteLoad(const Slot& slot) {
    const bool fails = !script.fill || script.failNextLoads > 0;
    // Lowered after the outcome is decided: with 2 set, two loads fail and the third follows
    // `fill`. It also drops while `fill` is off.
    if (script.failNextLoads > 0) --script.failNextLoads;
    if (fails) {
        Emit(AdEventKind::LoadFailed, slot.first, slot.second);
        return;
    }
    // Entered before the event, so code reacting to Loaded already finds the ad ready.
    _ready.insert(slot);
    Emit(AdEventKind::Loaded, slot.first, slot.second);
}

void ScriptedAds::Load(AdFormat format, const std::string& adUnitId) {
    calls.push_back({"Load", format, adUnitId});
    if (script.holdLoads)
        _held.emplace_back(format, adUnitId);
    else
        CompleteLoad({format, adUnitId});
}

int ScriptedAds::ReleaseLoads() {
    std::vector<Slot> held;
    // Swapped out first, so loads requested while these complete wait for the next release and do
    // not disturb the loop.
    held.swap(_held);
    for (const Slot& slot : held) CompleteLoad(slot);
    return static_cast<int>(held.size());
}

bool ScriptedAds::IsReady(AdFormat format, const std::string& adUnitId) {
    return _ready.count({format, adUnitId}) > 0;
}

void ScriptedAds::Show(AdFormat format, const std::string& adUnitId) {
    calls.push_back({"Show", format, adUnitId});
    const Slot slot{format, adUnitId};
    // The erase comes first, so a scripted display failure still uses up the ready ad and another
    // load is needed.
    if (!_ready.erase(slot) || script.displayFails) {
        Emit(AdEventKind::DisplayFailed, format, adUnitId);
        return;
    }
    _showing.insert(slot);
    Emit(AdEventKind::Displayed, format, adUnitId);
    Emit(AdEventKind::RevenuePaid, format, adUnitId);
    // With the default script a rewarded ad gives Displayed, RevenuePaid, RewardReceived, Hidden,
    // all before Show returns.
    if (script.finishShows) Finish(format, !script.closeBeforeReward);
}

bool ScriptedAds::IsShowing(AdFormat format) const {
    return std::any_of(_showing.begin(), _showing.end(),
                       [format](const Slot& s) { return s.first == format; });
}

void ScriptedAds::Finish(AdFormat format, bool rewarded) {
    // The set is ordered by format, then unit, so of two ads showing in one format the lower unit
    // name ends first.
    auto it =
        std::find_if(_showing.begin(), _showing.end(), [format](const Slot& s) { return s.first == format; });
    if (it == _showing.end()) return;
    // Copied because the erase frees the string, and the events below still need it.
    const std::string unit = it->second;
    _showing.erase(it);
    const bool reward = rewarded && format == AdFormat::Rewarded;
    if (reward && !script.rewardAfterClose) Emit(AdEventKind::RewardReceived, format, unit);
    Emit(AdEventKind::Hidden, format, unit);
    if (reward && script.rewardAfterClose) Emit(AdEventKind::RewardReceived, format, unit);
}

void ScriptedAds::CreateBanner(const std::string& adUnitId, BannerPosition) {
    calls.push_back({"CreateBanner", AdFormat::Banner, adUnitId});
    if (script.holdLoads)
        _held.emplace_back(AdFormat::Banner, adUnitId);
    else
        CompleteLoad({AdFormat::Banner, adUnitId});
}

void ScriptedAds::ShowBanner(const std::string& adUnitId) {
    // Only logged: no event is raised, and IsShowing does not follow banners shown this way.
    calls.push_back({"ShowBanner", AdFormat::Banner, adUnitId});
}

void ScriptedAds::HideBanner(const std::string& adUnitId) {
    calls.push_back({"HideBanner", AdFormat::Banner, adUnitId});
}

void ScriptedAds::ShowMediationDebugger() {
    calls.push_back({"ShowMediationDebugger", AdFormat::Rewarded, ""});
}

}  // namespace engine
