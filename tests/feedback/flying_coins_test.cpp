// Coins fly from a cart to the balance on big earnings only, and land on the coin icon.
#include "feedback/flying_coins.h"

#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/game_economy.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

namespace {

// Checks which earnings count as big, then watches the coins they launch in a running world. The
// first test feeds plain numbers to IsBig; the others let a train earn and read the flight count
// from FlyingCoins. The helpers find that component and the pooled coin objects under the currency
// display. Screen size is set before each test builds its world, as the distance checks are in
// screen units.
struct BigCase {
    double amount, usual, balance;
    bool big;
    const char* why;
};

// The pooled coins in flight: copies named after the pool under the currency display, not its own icon.
std::vector<engine::GameObject*> FlyingIcons(GameWorld& w, const Orvix::UI::Currency::CurrencyUI& currency) {
    std::vector<engine::GameObject*> out;
    for (engine::Image* image : w.world.FindObjectsOfType<engine::Image>()) {
        engine::GameObject& o = image->gameObject();
        // rfind with position 0 is a starts-with test, so copies with something appended to the
        // name match too. The parent check keeps out icons elsewhere in the interface.
        if (o.name.rfind("MoneyIcon", 0) == 0 && &o.transform() != currency.target.get() &&
            o.transform().parent() == &currency.transform())
            out.push_back(&o);
    }
    return out;
}

FlyingCoins& CoinsOf(GameWorld& w) {
    auto* coins = w.world.FindFirstObjectOfType<FlyingCoins>();
    EXPECT_NE(coins, nullptr);
    return *coins;
}

}  // namespace

TEST(FlyingCoins, BigIsAShareOfTheBalanceOrAMultipleOfTheUsualEarning) {
    const FlyingCoinsSettings s;  // a quarter of the balance, three times the usual
    FlyingCoinsSettings off;
    off.enabled = false;
    // Either rule is enough, and both limits are inclusive: 25 is a quarter of 100, and 15 is
    // three times 5. An earning of 5 into 100 is only a twentieth and just the usual amount, so it
    // meets neither.
    const std::vector<BigCase> cases = {
        {5, 0, 5, true, "the first earning is all of the balance"},
        {5, 5, 100, false, "a usual earning into a larger balance"},
        {25, 5, 100, true, "a quarter of the balance"},
        {15, 5, 1e6, true, "three times the usual"},
        {14, 5, 1e6, false, "under three times the usual"},
        {0, 5, 0, false, "nothing earned"},
    };
    for (const BigCase& c : cases)
        EXPECT_EQ(FlyingCoins::IsBig(c.amount, c.usual, c.balance, s), c.big) << c.why;
    EXPECT_FALSE(FlyingCoins::IsBig(5, 0, 5, off)) << "switched off in data";
}

TEST(FlyingCoins, ABigEarningFliesCoinsToTheCoinIconAndBumpsIt) {
    engine::Screen::SetSize(720, 1280);
    GameWorld w;
    w.StartAndRestore();
    // A rich player: only the level-2 cart among level-0 ones earns big.
    Orvix::Economy::GameEconomy::AdjustPlayerMoney(1e6f);
    // With a balance of a million the share rule would need 250000, so only the multiple of the
    // usual earning can launch coins here.
    w.Train({2, 0, 0, 0, 0, 0});
    FlyingCoins& coins = CoinsOf(w);
    auto* currency = Orvix::UI::UIManager::Instance()->GetCurrencyUI();
    ASSERT_TRUE(currency && currency->target);
    engine::Transform& icon = *currency->target;

    // Stops on the frame of the first flight, while the coins are still near the cart. The guard
    // gives up after 1800 frames, 30 seconds at 60 frames per second.
    for (int guard = 0; guard < 60 * 30 && coins.flights() == 0; ++guard) w.Step();
    ASSERT_EQ(coins.flights(), 1) << "the level-2 cart earns ten times the others";
    std::vector<engine::GameObject*> flying;
    // The pool keeps its idle copies in the scene, so only the active ones belong to this flight.
    for (engine::GameObject* o : FlyingIcons(w, *currency))
        if (o->activeInHierarchy()) flying.push_back(o);
    ASSERT_EQ(flying.size(), static_cast<std::size_t>(coins.settings.coins));
    for (engine::GameObject* o : flying)
        EXPECT_GT(glm::distance(o->transform().position(), icon.position()), 100.0f)
            << "they start at the cart";

    float biggest = 0;
    for (int frame = 0; frame < 75; ++frame) {
        w.Step();
        // The largest scale is recorded frame by frame, because the bump is short and may be over
        // when the loop ends.
        biggest = std::max(biggest, icon.localScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "the coin icon bumps as they land";
    for (engine::GameObject* o : flying) {
        // A landed coin is switched off but keeps its last position, so the distance to the icon
        // can still be measured.
        EXPECT_FALSE(o->activeInHierarchy());
        EXPECT_LT(glm::distance(o->transform().position(), icon.position()), 1.0f);
    }
}

TEST(FlyingCoins, EvenEarningsFlyNothingAndFlightsKeepTheirDistance) {
    engine::Screen::SetSize(720, 1280);
    {
        GameWorld w;
        w.StartAndRestore();
        Orvix::Economy::GameEconomy::AdjustPlayerMoney(1e6f);
        w.Train({0, 0, 0, 0});
        w.RunFor(20);
        // Proves that the train did earn, so the zero flights below cannot come from a train that
        // stood still.
        EXPECT_GT(w.carts().flagPasses, 8);
        EXPECT_EQ(CoinsOf(w).flights(), 0);
    }
    GameWorld w;
    w.StartAndRestore();
    w.Train({0, 0, 0, 0, 0});  // from an empty balance every early earning is big
    w.RunFor(12);
    const int flights = CoinsOf(w).flights();
    EXPECT_GE(flights, 1);
    // One flight can start at once and another after each full cooldown: a cooldown of 5 seconds
    // would allow 2 + 1 = 3 in 12 seconds.
    EXPECT_LE(flights, static_cast<int>(12 / CoinsOf(w).settings.cooldownSeconds) + 1);
}
