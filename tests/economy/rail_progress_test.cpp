// The top bar's rail progress: which rail of how many, and the share of the size-up the balance holds.
#include "economy/rail_progress.h"

#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    std::string label;
    float fill;
};

Shown Show(int railIndex, float balance) {
    GameWorld game;
    PrefKey::RailIndex.Set(railIndex);
    PrefKey::PlayerMoney.Set(balance);
    game.Start();
    game.Step(2);
    auto* progress = game.world.FindFirstObjectOfType<RailProgress>();
    EXPECT_NE(progress, nullptr);
    if (!progress) return {};
    auto* label = progress->GetComponentInChildren<engine::Text>(true);
    return {label ? label->text : "", progress->fill ? progress->fill->fillAmount() : -1};
}

TEST(RailProgress, NamesTheRailAndFillsWithTheBalanceShareOfTheSizeUp) {
    ASSERT_TRUE(engine::Localization::Load(LOOPLINE_TEST_ASSETS, "en").ok);
    const auto& prices = GameWorld::ShippedData().sizeUpPrice.prices;
    ASSERT_GE(prices.size(), 2u);
    const int rails = static_cast<int>(GameWorld::ShippedData().rails.size());
    const std::string of = "/" + std::to_string(rails);
    struct Case {
        int rail;
        float balance;
        std::string label;
        float fill;
    } cases[] = {
        {0, 0, "Rail 1" + of, 0},
        {0, prices[0] / 2.0f, "Rail 1" + of, 0.5f},
        {1, prices[1] * 3.0f, "Rail 2" + of, 1},                  // more than the price fills it, no further
        {rails - 1, 0, "Rail " + std::to_string(rails) + of, 1},  // the last rail has nothing left to reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " at " + std::to_string(c.balance));
        const Shown shown = Show(c.rail, c.balance);
        EXPECT_EQ(shown.label, c.label);
        EXPECT_NEAR(shown.fill, c.fill, 1e-3f);
    }
}

}  // namespace
