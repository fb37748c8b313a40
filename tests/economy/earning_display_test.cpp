// The game scene's earnings end to end: flags credit the balance, the label follows, "$" texts rise.
#include "core/object_pooler.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/floating_text.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "platform/text.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plays the real game scene with a three-cart train until an earning shows itself as a rising "$"
// text, then checks that the stored balance and the balance label agree with it. No money is added
// by the test, so the whole credit must come from the train running.
TEST(EarningDisplay, FlagPassesCreditTheBalanceAndRaiseFloatingTexts) {
    GameWorld game;
    game.Start();
    game.Train({0, 1, 2});
    auto* currency = Orvix::UI::UIManager::Instance()->GetCurrencyUI();
    ASSERT_NE(currency, nullptr);
    ASSERT_NE(currency->moneyText.get(), nullptr);
    ASSERT_NE(currency->target.get(), nullptr);

    bool risingTextSeen = false;
    // Stops at the first "$" text and gives up after 1800 frames, so a train that earns nothing
    // fails instead of hanging.
    for (int frame = 0; frame < 60 * 30 && !risingTextSeen; ++frame) {
        game.Step();
        for (auto* text : game.world.FindObjectsOfType<Orvix::UI::Currency::FloatingText>())
            if (text->money && text->money->text.starts_with("$")) risingTextSeen = true;
    }
    EXPECT_TRUE(risingTextSeen);
    const float balance = Orvix::Economy::GameEconomy::PlayerMoney();
    EXPECT_GT(balance, 0);
    // The label rounds up, so a balance of 12.2 would have to read as 13.
    EXPECT_EQ(currency->moneyText->text,
              Orvix::UI::Currency::MoneyFormatter::FormatMoney(static_cast<int>(std::ceil(balance))));

    auto* pooler = Orvix::Utilities::ObjectPooler::Instance();
    ASSERT_NE(pooler, nullptr);
    EXPECT_TRUE(pooler->PoolDictionary.contains("FloatingText"));
    EXPECT_EQ(pooler->PoolDictionary.at("MoneyIcon").size(), 100u);
}

}  // namespace
