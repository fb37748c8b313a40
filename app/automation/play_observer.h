// Watches a run the way a spectator would: the paid button clicks, the money-changed notification and
// which upgrades the panel offers; builds the purchases timeline and the report's play fields from them.
#pragma once

#include "app/automation/upgrade_panel_view.h"
#include "platform/event.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

struct Purchase {
    double t = 0;
    Upgrade what = Upgrade::Cart;
    double price = 0;
};

class PlayObserver {
public:
    PlayObserver();
    ~PlayObserver();
    PlayObserver(const PlayObserver&) = delete;
    PlayObserver& operator=(const PlayObserver&) = delete;

    // `now` is the clock the frame is about to reach.
    void BeforeFrame(engine::World& world, UpgradePanelView& panel, double now);
    void AfterFrame(engine::World& world, const UpgradePanelView& panel, double now);

    const std::vector<Purchase>& purchases() const { return _purchases; }
    // money, the four prices, prefs, levelsCompleted, purchases, earned, milestones.
    void AddToReport(nlohmann::json& report) const;

private:
    void OnMoney(float balance, bool rose);
    void OnClick(Upgrade what);
    void Record(Upgrade what, double price);

    engine::Event<float, bool>::Token _moneyToken = 0;
    std::array<std::optional<engine::Event<>::Token>, 4> _clickTokens;
    std::array<engine::Ref<engine::Button>, 4> _watched;

    double _now = 0;
    std::optional<float> _lastMoney;
    std::optional<Upgrade> _pendingClick;  // clicked, not charged yet this frame
    std::optional<double> _pendingDrop;    // charged, click not seen yet this frame
    long long _unpaidClicks = 0;
    double _earned = 0;
    std::vector<Purchase> _purchases;

    // The longest stretch of play with no paid upgrade pressable, from the panel's first appearance.
    std::optional<double> _lastAffordable;
    double _longestWait = 0, _longestWaitFrom = 0;
    long long _frames = 0;
    std::optional<double> _lastRail;
    std::optional<double> _panelShown;
};
