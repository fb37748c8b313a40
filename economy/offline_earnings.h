// OfflineEarnings: what the train earned while the game was closed, shown on the "Welcome back" card.
#pragma once

#include "offers/rw_manager.h"
#include "platform/event.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
class Button;
}  // namespace engine

struct OfflineEarningsSettings {
    bool enabled = true;
    float rate = 1;           // share of the resting train's earning rate paid while away
    int capSeconds = 3600;    // time away beyond this earns nothing more
    int minAwaySeconds = 60;  // a shorter absence earns nothing
};

// The amount earned over `awaySeconds` at `perSecond`; nothing when switched off, when the absence is too
// short, or when it is negative (the device clock moved back).
double OfflineEarningFor(double awaySeconds, double perSecond, const OfflineEarningsSettings& settings);

class OfflineEarnings : public engine::Behaviour {
public:
    OfflineEarningsSettings settings;
    std::vector<int> cartMoney;  // base earning of a cart per level, as in the cart data
    // The rewarded-video key of "Collect x2".
    static constexpr const char* kDoubleKey = "offline_x2";
    // Wall-clock seconds since 1970; the system clock unless a test sets one.
    std::function<std::int64_t()> clock;
    float saveInterval = 5;  // real seconds between writes of the last-seen time while playing

    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Text> amountLabel;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::Button> collectX2Button;

    // Earning per second of the stored train on the current rail at its resting speed, flags and
    // unlocked special gates included.
    double IdleRatePerSecond() const;
    // Reads the time away from the stored last-seen time, adds what it earned to the uncollected amount,
    // stores the time now and shows the card when there is something to collect.
    void CheckAway();
    // Credits the uncollected amount (times `factor`) through the balance and closes the card.
    void Collect(int factor = 1);
    // Asks the rewarded gateway for a video; a success pays double.
    void CollectDouble();
    void SaveLastSeen();
    bool cardShown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::int64_t Now() const;
    void ShowCard(int amount);

    void OnRewarded(RWCallback result, const std::string& key);
    void ShowDoubleWhenReady();

    double _sinceSave = 0;
    bool _waitingForVideo = false;
    engine::Event<>::Token _collectToken = 0;
    engine::Event<>::Token _doubleToken = 0;
    engine::Event<RWCallback, std::string, bool>::Token _rewardedToken = 0;
};
