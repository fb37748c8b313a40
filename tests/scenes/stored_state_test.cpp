// A damaged or hand-edited store is brought within the game data before the game scene trusts it.
#include "scenes/stored_state.h"

#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/income_button.h"
#include "economy/upgrade_ui.h"
#include "platform/debug_log.h"
#include "platform/prefs.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using engine::PlayerPrefs;

int Lines(const std::vector<engine::LogLine>& lines, const std::string& text) {
    int n = 0;
    for (const auto& line : lines) n += line.message.find(text) != std::string::npos;
    return n;
}

TEST(StoredState, OutOfRangeValuesAreClampedOnceAndTheGamePlaysWithThem) {
    GameWorld game;
    const int rails = static_cast<int>(game.data.rails.size());
    const int capacity = game.data.rails.back().properties.maxCartCount;
    PlayerPrefs::SetInt("RailIndex", 99);
    PlayerPrefs::SetInt("lv0currentCart", 100000);
    PlayerPrefs::SetInt("lv6currentCart", 2);
    PlayerPrefs::SetInt("lv3currentCart", -4);
    PlayerPrefs::SetInt("CurrentLevel", INT_MIN);
    PlayerPrefs::SetInt("MergeCount", -1);
    PlayerPrefs::SetFloat("PlayerMoney", std::nanf(""));
    PlayerPrefs::SetFloat("IncomeX", -3);

    engine::Debug::StartCapture();
    game.StartAndRestore();
    const auto lines = engine::Debug::StopCapture();

    EXPECT_EQ(Lines(lines, "clamped"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RailIndex"), rails - 1);
    // The best carts are kept and the cheapest fill what is left of the rail.
    EXPECT_EQ(PlayerPrefs::GetInt("lv6currentCart"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("lv3currentCart"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("lv0currentCart"), capacity - 2);
    EXPECT_EQ(static_cast<int>(game.TrainLevels().size()), capacity);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MergeCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("PlayerMoney"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("IncomeX"), 1);  // the game must still earn

    // What was written back is sound: the next load says nothing.
    engine::Debug::StartCapture();
    EXPECT_TRUE(ClampStoredState(game.data).empty());
    EXPECT_EQ(Lines(engine::Debug::StopCapture(), "clamped"), 0);
}

// A counter stored at the int limit used to pass the clamp and overflow at the next purchase.
TEST(StoredState, CountersAtTheIntLimitLeaveRoomForTheNextPurchases) {
    GameWorld game;
    for (const char* counter : {"Lv0CartCount", "MergeCount", "IncomeLv", "rocketCount", "autoCount"})
        PlayerPrefs::SetInt(counter, INT_MAX);
    PlayerPrefs::SetFloat("PlayerMoney", 1e30f);
    game.StartAndRestore();
    const int bought = PlayerPrefs::GetInt("Lv0CartCount"), income = PlayerPrefs::GetInt("IncomeLv");
    EXPECT_LT(bought, INT_MAX - 1000);
    UpgradeUI& panel = *Orvix::UI::UIManager::Instance()->GetUpgradeUI();
    panel.buyButton->BuyCart();
    panel.incomeButton->IncomeClick();
    EXPECT_EQ(PlayerPrefs::GetInt("Lv0CartCount"), bought + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IncomeLv"), income + 1);
}

TEST(StoredState, ASoundStoreIsLeftAsItIs) {
    GameWorld game;
    PlayerPrefs::SetInt("lv0currentCart", 2);
    PlayerPrefs::SetInt("lv2currentCart", 1);
    PlayerPrefs::SetFloat("PlayerMoney", 12.5f);
    EXPECT_TRUE(ClampStoredState(game.data).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("lv0currentCart"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("PlayerMoney"), 12.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("RailIndex"));
}

}  // namespace
