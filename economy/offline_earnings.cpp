// OfflineEarnings: the time away from the store's last-seen stamp, its earning and the card.
#include "economy/offline_earnings.h"

#include "ads/ad_manager.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "economy/upgrade_button_kit.h"
#include "economy/upgrade_ui.h"
#include "platform/prefs.h"
#include "platform/spline_path.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "train/cart.h"
#include "train/rail.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/specail_flag.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

// Pays for the time between the stored last-seen stamp and now. CheckAway reads the stamp,
// multiplies the absence by the idle rate, adds the result to a stored pending amount and shows
// the card; Collect later moves that amount into the balance. The stamp is renewed at intervals
// during play and on pause, quit and disable, so each absence is counted from the latest write.
// The pending amount lives in the store, so an uncollected card survives a restart.
double OfflineEarningFor(double awaySeconds, double perSecond, const OfflineEarningsSettings& settings) {
    // The comparisons are negated so that a NaN rate or duration also ends here with 0.
    if (!settings.enabled || !(perSecond > 0) || !(awaySeconds >= settings.minAwaySeconds)) return 0;
    // With the default settings, 7200 seconds away at 2 per second count as 3600 and earn 7200.
    const double counted = std::min(awaySeconds, static_cast<double>(settings.capSeconds));
    return std::max(0.0, counted * perSecond * settings.rate);
}

namespace {

std::int64_t ParseSeconds(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first character that is not a digit, so "12x" would read as 12;
        // comparing the used length rejects it.
        return used == text.size() ? value : 0;
    } catch (...) {
        return 0;  // a damaged stamp counts as never seen: no earning rather than a wrong one
    }
}

Orvix::UI::Currency::CurrencyUI* Display() {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->GetCurrencyUI() : nullptr;
}

}  // namespace

// Reads wall-clock time because the stamp is compared across runs of the game, which a steady
// clock does not promise to allow.
std::int64_t OfflineEarnings::Now() const {
    if (clock) return clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double OfflineEarnings::IdleRatePerSecond() const {
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    engine::SplinePath* path = rail ? rail->GetPath() : nullptr;
    // A missing rail, an invalid path or a resting speed of 0 or less gives no rate, so the
    // absence earns nothing.
    if (!path || !path->IsValid() || !(rail->properties.minSpeed > 0)) return 0;
    const auto gates = rail->gameObject().GetComponentsInChildren<Orvix::RailFlag>(true).size();
    std::size_t specials = 0;
    for (SpecailFlag* special : rail->gameObject().GetComponentsInChildren<SpecailFlag>(true))
        if (special->GetFlagIDToWatched()) ++specials;
    const float income = PrefKey::IncomeX.Get();
    double perLap = 0;
    // Bounded by both the earnings table and the number of stored levels, so a shorter table is
    // not read past its end.
    for (int level = 0; level < static_cast<int>(cartMoney.size()) && level < PrefKey::kCartLevels; ++level) {
        // A negative stored count is taken as 0 and cannot reduce the other carts' earnings.
        const int count = std::max(0, PrefKey::CurrentCart.Get(level));
        const float earning = income * static_cast<float>(cartMoney[level]);
        // Whole amounts per pass, as a passing cart credits them.
        perLap += count * (static_cast<double>(gates) * TruncateEarning(earning) +
                           static_cast<double>(specials) * TruncateEarning(1.5f * earning));
    }
    // Speed over length is laps per second: 33 per lap at speed 2 on a path of length 20 gives 3.3
    // per second.
    return perLap * rail->properties.minSpeed / path->lengthAsDouble();
}

void OfflineEarnings::Awake() {
    upgrade_kit::WirePart(card, gameObject(), "WelcomeBack");
    upgrade_kit::WirePart(amountLabel, gameObject(), "Amount");
    upgrade_kit::WirePart(collectButton, gameObject(), "CollectButton");
    upgrade_kit::WirePart(collectX2Button, gameObject(), "CollectX2Button");
    // Hidden until ShowCard runs, which happens only when there is an amount to collect.
    upgrade_kit::SetShown(card, false);
    upgrade_kit::SetShown(collectX2Button, false);  // shown only while a video is ready
}

void OfflineEarnings::OnEnable() {
    // The callbacks hold a Ref and test it, so one that fires after the component is gone does
    // nothing.
    engine::Ref<OfflineEarnings> self(this);
    if (engine::Button* button = collectButton.get())
        _collectToken = button->onClick.Add([self] {
            if (self) self->Collect();
        });
    if (engine::Button* button = collectX2Button.get())
        _doubleToken = button->onClick.Add([self] {
            if (self) self->CollectDouble();
        });
    if (RWManager* rw = RWManager::Instance())
        _rewardedToken = rw->OnRewardedAdResultCallback.Add([self](RWCallback result, std::string key, bool) {
            if (self) self->OnRewarded(result, key);
        });
}

void OfflineEarnings::OnDisable() {
    if (engine::Button* button = collectButton.get()) button->onClick.Remove(_collectToken);
    if (engine::Button* button = collectX2Button.get()) button->onClick.Remove(_doubleToken);
    if (RWManager* rw = RWManager::Instance()) rw->OnRewardedAdResultCallback.Remove(_rewardedToken);
    // Cleared so that a later disable does not try to remove handlers that are already gone.
    _collectToken = _doubleToken = _rewardedToken = 0;
    SaveLastSeen();
}

void OfflineEarnings::Start() {
    CheckAway();
}

void OfflineEarnings::Update() {
    // Asked again each frame, because a video can become ready or be lost while the card is up.
    if (cardShown()) ShowDoubleWhenReady();
    // Unscaled time keeps the stamp moving while the game's time scale is 0.
    _sinceSave += engine::Time::unscaledDeltaTime();
    if (_sinceSave < saveInterval) return;
    SaveLastSeen();
}

// Going to the background counts as leaving and coming back as a return, so the stamp is written
// on one side and read on the other.
void OfflineEarnings::OnApplicationPause(bool paused) {
    if (paused)
        SaveLastSeen();
    else
        CheckAway();
}

void OfflineEarnings::OnApplicationQuit() {
    SaveLastSeen();
}

void OfflineEarnings::SaveLastSeen() {
    // Restarted by every save, so the interval runs from the last write, whoever asked for it.
    _sinceSave = 0;
    PrefKey::LastSeenTime.Set(std::to_string(Now()));
}

void OfflineEarnings::CheckAway() {
    const std::int64_t now = Now();
    // Must be read before SaveLastSeen below overwrites it, or every absence would come out as 0.
    const std::int64_t last = ParseSeconds(PrefKey::LastSeenTime.Get());
    // The earning and the new stamp land together, so a crash in between cannot pay the absence twice.
    engine::PrefsBatch batch;
    // Starts from what earlier absences left uncollected, so the amounts add up.
    int pending = std::max(0, PrefKey::OfflinePending.Get());
    // A stamp of 0 means never seen, so a first run earns nothing. The stamp below is renewed in
    // any case, so time spent with the feature off is not paid later.
    if (last > 0 && ADManager::IsOfflineEarningsOn()) {
        const double earned =
            OfflineEarningFor(static_cast<double>(now - last), IdleRatePerSecond(), settings);
        // Fractions are dropped once, on the sum: 10 pending and 33.9 earned make 43. A clock
        // moved back gives a negative absence, which earns 0.
        const double total = std::floor(static_cast<double>(pending) + earned);
        pending = Orvix::Economy::SaturatingInt(total);
        PrefKey::OfflinePending.Set(pending);
    }
    // Stamped at once, so an absence is never paid twice, also when the card is left uncollected.
    SaveLastSeen();
    // Depends on the total, so an older uncollected amount brings the card up even when this
    // absence earned nothing.
    if (pending > 0) ShowCard(pending);
}

void OfflineEarnings::ShowCard(int amount) {
    if (engine::Text* label = amountLabel.get())
        label->SetText(Orvix::UI::Currency::MoneyFormatter::FormatMoney(amount));
    upgrade_kit::SetShown(card, true);
}

bool OfflineEarnings::cardShown() const {
    const engine::GameObject* shown = card.get();
    return shown && shown->activeSelf();
}

void OfflineEarnings::ShowDoubleWhenReady() {
    RWManager* rw = RWManager::Instance();
    // Stays hidden while a requested video is pending, so the frame update does not bring the
    // button back.
    const bool shown = !_waitingForVideo && rw && rw->IsRewardedVideoAvailable();
    upgrade_kit::SetShown(collectX2Button, shown);
    // Side by side with "Collect x2", centred alone.
    if (engine::Button* collect = collectButton.get())
        if (auto* rect = collect->GetComponent<engine::RectTransform>()) {
            glm::vec2 at = rect->anchoredPosition();
            at.x = shown ? -215.0f : 0.0f;
            rect->SetAnchoredPosition(at);
        }
}

void OfflineEarnings::CollectDouble() {
    upgrade_kit::PlayClick();
    RWManager* rw = RWManager::Instance();
    // Checked again at the click, since readiness may have changed after the button was last
    // shown.
    if (_waitingForVideo || !rw || !rw->IsRewardedVideoAvailable()) return;
    // Set before the request, so a result delivered during the ShowRewarded call is not turned
    // away by OnRewarded.
    _waitingForVideo = true;
    upgrade_kit::SetShown(collectX2Button, false);
    rw->ShowRewarded(kDoubleKey, true);
}

void OfflineEarnings::OnRewarded(RWCallback result, const std::string& key) {
    // The callback carries results for other buttons too; only this key, and only while a request
    // is open, may pay.
    if (key != kDoubleKey || !_waitingForVideo) return;
    _waitingForVideo = false;
    // A video that did not finish leaves the card up: plain "Collect" still pays.
    if (result == RWCallback::Success) Collect(2);
}

void OfflineEarnings::Collect(int factor) {
    // The doubled path has already played its click in CollectDouble.
    if (factor == 1) upgrade_kit::PlayClick();
    // Read from the store, not from the label. The product is formed in double: 2000000000 times 2
    // saturates at 2147483647 instead of overflowing.
    const int amount = Orvix::Economy::SaturatingInt(
        std::max(0.0, static_cast<double>(PrefKey::OfflinePending.Get()) * factor));
    auto* display = Display();
    // Without a currency display the pending amount stays stored and only the card closes, so a
    // later CheckAway can offer it again.
    if (amount > 0 && display) {
        engine::PrefsBatch batch;  // the pending amount moves into the balance in one commit
        // Zeroed together with the credit, so a second call finds nothing to pay.
        PrefKey::OfflinePending.Set(0);
        display->AddMoney(amount, true);
        upgrade_kit::LightHaptic();
        if (auto* ui = Orvix::UI::UIManager::Instance())
            if (auto* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
    }
    upgrade_kit::SetShown(card, false);
}
