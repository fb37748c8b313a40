// FlyingCoins: a few coins fly from a cart to the balance when its earning is a big one.
#pragma once

#include "core/singleton.h"

#include <glm/glm.hpp>

// Tuning from economy.json "flyingCoins". An earning is big when it is at least `shareOfBalance` of the
// balance it lands in, or `timesUsualEarning` times the usual earning: what the train's carts earn at an
// ordinary gate, on average.
struct FlyingCoinsSettings {
    bool enabled = true;
    float shareOfBalance = 0.25f;
    float timesUsualEarning = 3;
    int coins = 5;
    float cooldownSeconds = 2;  // between two flights, so a long train does not fill the screen
    float flightSeconds = 0.7f;
};

// For show only: the money is credited when the cart earns, whether coins fly or not.
class FlyingCoins : public Orvix::Utilities::Singleton<FlyingCoins> {
public:
    FlyingCoinsSettings settings;

    // An earning just credited to a balance that now holds `balance`.
    void OnEarning(int amount, double balance, const glm::vec3& worldFrom);

    static bool IsBig(double amount, double usual, double balance, const FlyingCoinsSettings& settings);

    // The mean gate earning of the carts of the train now, with the income multiplier.
    static double UsualEarning();
    int flights() const { return _flights; }

protected:
    void Update() override;

private:
    float _sinceFlight = 1e9f;
    int _flights = 0;
};
