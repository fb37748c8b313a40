// The spectator of a run: purchases, earnings, affordability and the report's play fields.
#include "app/automation/play_observer.h"

#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "train/rail_manager.h"

#include <algorithm>

namespace {

using Orvix::Economy::GameEconomy;

// The panel is looked at ten times a second: fine enough for waits measured in tens of seconds.
constexpr int kLookEveryFrames = 6;

}  // namespace

// Builds a record of a run from money events, upgrade clicks and regular looks at the panel.
// BeforeFrame sets the clock and hooks the buttons, OnMoney and OnClick react during the frame,
// and AfterFrame clears what was left unpaired, so the two calls must bracket each frame. A click
// and a fall in money within one frame make one Purchase, and AddToReport turns the results into
// JSON.
PlayObserver::PlayObserver() {
    _moneyToken =
        GameEconomy::OnPlayerMoneyUpdate.Add([this](float balance, bool rose) { OnMoney(balance, rose); });
}

// Both kinds of handler capture this, so they must come off before the object goes; a button that
// no longer exists is skipped.
PlayObserver::~PlayObserver() {
    GameEconomy::OnPlayerMoneyUpdate.Remove(_moneyToken);
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if (engine::Button* b = _watched[i].get(); b && _clickTokens[i]) b->onClick.Remove(*_clickTokens[i]);
}

void PlayObserver::BeforeFrame(engine::World& world, UpgradePanelView& panel, double now) {
    _now = now;
    // Gives the first money change a balance to be measured against; otherwise OnMoney would
    // compare the new balance with itself and see no change.
    if (!_lastMoney) _lastMoney = GameEconomy::PlayerMoney();
    panel.Refresh(world);
    for (Upgrade upgrade : kUpgrades) {
        const auto i = static_cast<std::size_t>(upgrade);
        engine::Button* b = panel.button(upgrade);
        // A button already watched must not get a second handler, or one click would be seen
        // twice.
        if (!b || _watched[i].get() == b) continue;
        _watched[i] = b;
        _clickTokens[i] = b->onClick.Add([this, upgrade] { OnClick(upgrade); });
    }
}

void PlayObserver::AfterFrame(engine::World& world, const UpgradePanelView& panel, double now) {
    // A click still waiting here met no charge in its frame. An unmatched drop is simply
    // discarded, so spending without a click does not become a purchase.
    if (_pendingClick) ++_unpaidClicks;
    _pendingClick.reset();
    _pendingDrop.reset();

    if (!_lastRail) {
        RailManager* rails = RailManager::Instance();
        // Indices start at 0, so with 3 rails the last is reached at index 2. With no rails the
        // threshold would be -1, which the count check keeps from passing.
        if (rails && rails->GetRailCount() > 0 && PrefKey::RailIndex.Get() >= rails->GetRailCount() - 1)
            _lastRail = now;
    }

    if (!_panelShown && panel.present()) _panelShown = now;
    // The counter comes first in the condition, so it advances even while the panel is absent.
    if (_frames++ % kLookEveryFrames != 0 || !panel.present()) return;
    // The first look starts the stretch even if nothing is pressable. Last affordable at 10.0 and
    // still nothing at 12.5 gives a wait of 2.5 from 10.0.
    if (!_lastAffordable || panel.AnyPressable(world)) {
        _lastAffordable = now;
        return;
    }
    if (now - *_lastAffordable > _longestWait) {
        _longestWait = now - *_lastAffordable;
        _longestWaitFrom = *_lastAffordable;
    }
}

void PlayObserver::OnMoney(float balance, bool rose) {
    const double before = _lastMoney.value_or(balance);
    _lastMoney = balance;
    if (rose) {
        _earned += static_cast<double>(balance) - before;
        return;
    }
    // Going from 100 to 70 is a drop of 30, which becomes the price of the click it is paired
    // with.
    const double drop = std::max(0.0, before - static_cast<double>(balance));
    // The click handlers of the game and of this observer run in the order they were added, so the charge
    // can come before or after the click is seen; pair them within the frame either way.
    if (_pendingClick) {
        Record(*_pendingClick, drop);
        _pendingClick.reset();
    } else {
        _pendingDrop = drop;
    }
}

void PlayObserver::OnClick(Upgrade what) {
    if (_pendingDrop) {
        Record(what, *_pendingDrop);
        _pendingDrop.reset();
    } else {
        _pendingClick = what;
    }
}

void PlayObserver::Record(Upgrade what, double price) {
    _purchases.push_back({_now, what, price});
}

void PlayObserver::AddToReport(nlohmann::json& report) const {
    report["money"] = GameEconomy::PlayerMoney();
    report["cartPrice"] = GameEconomy::CartPrice();
    report["mergePrice"] = GameEconomy::MergePrice();
    report["incomePrice"] = GameEconomy::IncomePrice();
    report["sizeUpPrice"] = GameEconomy::SizeUpPrice();
    report["prefs"] = engine::PlayerPrefs::Dump();
    // Every completed level moves the current level on by one from its start at 1.
    report["levelsCompleted"] = std::max(1, PrefKey::CurrentLevel.Get()) - 1;  // no overflow at INT_MIN

    nlohmann::json purchases = nlohmann::json::array();
    std::array<std::optional<double>, 4> first;
    std::array<int, 4> counts{};
    for (const Purchase& p : _purchases) {
        purchases.push_back({{"t", p.t}, {"what", UpgradeName(p.what)}, {"price", p.price}});
        const auto i = static_cast<std::size_t>(p.what);
        if (!first[i]) first[i] = p.t;
        ++counts[i];
    }
    report["purchases"] = std::move(purchases);
    report["earned"] = _earned;
    report["unpaidClicks"] = _unpaidClicks;

    auto time = [](const std::optional<double>& t) { return t ? nlohmann::json(*t) : nlohmann::json(); };
    nlohmann::json milestones;
    for (Upgrade upgrade : kUpgrades) {
        const auto i = static_cast<std::size_t>(upgrade);
        const std::string name = UpgradeName(upgrade);
        // A name such as "cart" yields the keys "firstCart" and "cartCount"; an upgrade that was
        // not bought gets null and 0.
        milestones[std::string("first") + static_cast<char>(std::toupper(name[0])) + name.substr(1)] =
            time(first[i]);
        milestones[name + "Count"] = counts[i];
    }
    const auto firstCart = std::find_if(_purchases.begin(), _purchases.end(),
                                        [](const Purchase& p) { return p.what == Upgrade::Cart; });
    milestones["firstCartPrice"] =
        firstCart != _purchases.end() ? nlohmann::json(firstCart->price) : nlohmann::json();
    milestones["panelShown"] = time(_panelShown);
    milestones["lastRail"] = time(_lastRail);
    milestones["longestWithoutAffordable"] = {{"seconds", _longestWait}, {"from", _longestWaitFrom}};
    report["milestones"] = std::move(milestones);
}
