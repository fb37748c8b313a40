// CurrencyUI: crediting, spending and refusing, the label's rounding, earnings during animations, icons.
#include "economy/currency_ui.h"
#include "core/object_pooler.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "economy/money_icon_group.h"
#include "platform/debug_log.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Orvix::Economy::GameEconomy;
using Orvix::UI::Currency::CurrencyUI;

namespace {

// Runs CurrencyUI in a small hand-built scene with a fixed frame time, so animations can be
// sampled at chosen moments. Build stores the balance, assembles the objects and steps once; tests
// then add or spend and compare three things: the stored balance, the label text and
// isMoneyCounting. The balance is expected to change at the call itself, while the label and the
// flag may lag behind until the animation ends.
constexpr float kFrame = 1.0f / 60.0f;

// The balance label, its icon and an icon pool in one scene, built on a store holding `balance`.
class CurrencyFixture : public ::testing::Test {
protected:
    void Build(float balance) {
        engine::PlayerPrefs::SetBackend(nullptr);
        // Must come before the scene is built, since the label shows this balance from creation
        // on.
        engine::PlayerPrefs::SetFloat("PlayerMoney", balance);
        world.CreateScene("Game");
        // Holds back waking until EndAwakeBatch, so the target and the icon template assigned
        // below are in place by then.
        world.BeginAwakeBatch();
        engine::GameObject::Create("ObjectPooler").AddComponent<Orvix::Utilities::ObjectPooler>();
        engine::GameObject& hub = engine::GameObject::Create("UIManager");
        hub.AddComponent<Orvix::UI::UIManager>();
        engine::GameObject& display = engine::GameObject::Create("CurrencyUI", &hub.transform());
        currency = &display.AddComponent<CurrencyUI>();
        // The label is not handed to CurrencyUI anywhere here; the component has to find it by
        // itself.
        engine::GameObject& label = engine::GameObject::Create("PlayerMoney", &display.transform());
        text = &label.AddComponent<engine::Text>();
        engine::GameObject& icon = engine::GameObject::Create("Icon", &display.transform());
        icon.transform().SetPosition(glm::vec3(500, 1800, 0));
        currency->target = &icon.transform();
        currency->moneyIconTemplate = {"MoneyIcon", [](engine::GameObject&) {}};
        world.EndAwakeBatch();
        world.Step(kFrame);
    }
    void RunFor(float seconds) { world.StepFor(seconds, kFrame); }
    void TearDown() override { engine::PlayerPrefs::SetBackend(nullptr); }

    int ActiveIcons() const {
        // Looks only at direct children of the CurrencyUI object, and skips pooled icons that are
        // switched off.
        int active = 0;
        for (auto& child : currency->gameObject().children())
            if (child->name == "MoneyIcon" && child->activeSelf()) ++active;
        return active;
    }

    engine::World world;
    CurrencyUI* currency = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(CurrencyFixture, LabelRoundsDownAtCreationAndUpAfterAChange) {
    Build(10.5f);
    EXPECT_EQ(text->text, "$10 ");
    // Adding 0 leaves the balance at 10.5 but redraws the label, which now rounds up to 11 where
    // creation rounded down to 10.
    currency->AddMoney(0, false);
    EXPECT_EQ(text->text, "$11 ");
    EXPECT_FALSE(currency->isMoneyCounting);
}

TEST_F(CurrencyFixture, BalanceBeyondTheIntRangeShowsSaturated) {
    Build(3e9f);
    // 3e9 is above the largest int, 2147483647, so the label stops at that value, shown as 2.15B.
    EXPECT_EQ(text->text, "$2.15B");
    currency->AddMoney(2147483647, false);
    // Only the label saturates; the stored float takes the whole sum.
    EXPECT_EQ(GameEconomy::PlayerMoney(), 3e9f + 2147483647.0f);
    EXPECT_EQ(text->text, "$2.15B");
}

TEST_F(CurrencyFixture, CreditAndSpendAndRefusal) {
    Build(100);
    currency->AddMoney(25, false);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 125);
    EXPECT_EQ(text->text, "$125 ");

    // Spending exactly the whole balance is allowed.
    EXPECT_TRUE(currency->SpendMoney(125, false));
    EXPECT_EQ(GameEconomy::PlayerMoney(), 0);
    // The balance is already 0 here; the flag covers only the label's count-down.
    EXPECT_TRUE(currency->isMoneyCounting);
    RunFor(1.6f);
    EXPECT_FALSE(currency->isMoneyCounting);
    EXPECT_EQ(text->text, "$0 ");

    // The label will read $100, but 99.5 does not cover a price of 100. The refusal shows that the
    // stored balance decides, not the rounded text.
    engine::PlayerPrefs::SetFloat("PlayerMoney", 99.5f);
    // Writing the store directly does not go through CurrencyUI, so a zero add brings the label up
    // to date.
    currency->AddMoney(0, false);
    engine::Debug::StartCapture();
    EXPECT_FALSE(currency->SpendMoney(100, true));
    const auto lines = engine::Debug::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].message, "Not enough money");
    EXPECT_EQ(GameEconomy::PlayerMoney(), 99.5f);
    EXPECT_EQ(text->text, "$100 ");
    EXPECT_FALSE(currency->isMoneyCounting);
}

TEST_F(CurrencyFixture, CountDownRunsThroughInBetweenValues) {
    Build(1000);
    ASSERT_TRUE(currency->SpendMoney(600, true));
    RunFor(0.3f);
    // Sampled 0.3 s into the fall from 1000 to 400, so the shown value must lie strictly between
    // the two.
    const double midway = currency->shownMoney();
    EXPECT_LT(midway, 1000);
    EXPECT_GT(midway, 400);
    RunFor(1.3f);
    EXPECT_EQ(text->text, "$400 ");
}

// An earning that arrives while a spend counts down or an add is shown is credited, and the label settles on
// the true balance.
TEST_F(CurrencyFixture, EarningDuringASpendCountDownIsCredited) {
    Build(1000);
    ASSERT_TRUE(currency->SpendMoney(400, true));
    RunFor(0.5f);
    ASSERT_TRUE(currency->isMoneyCounting);
    // Arrives halfway through the count-down: 1000 - 400 + 50 = 650, and the label must end there
    // and not at the 600 it was heading for.
    currency->AddMoney(50, false);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 650);
    RunFor(1.2f);
    EXPECT_FALSE(currency->isMoneyCounting);
    EXPECT_EQ(text->text, "$650 ");
}

TEST_F(CurrencyFixture, EarningDuringAnAnimatedAddIsCredited) {
    Build(0);
    currency->AddMoney(10, true);
    EXPECT_TRUE(currency->isMoneyCounting);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 10);
    // The flag is still set by the first add, and must not cause this one to be dropped.
    currency->AddMoney(5, false);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 15);
    RunFor(1.4f);
    EXPECT_FALSE(currency->isMoneyCounting);
    EXPECT_EQ(text->text, "$15 ");
}

TEST_F(CurrencyFixture, SwitchingOffDuringAnAnimatedAddLeavesNoStuckFlag) {
    Build(0);
    currency->AddMoney(10, true);
    ASSERT_TRUE(currency->isMoneyCounting);
    // The flag has to clear although the object is inactive when the animation would end.
    currency->gameObject().SetActive(false);
    RunFor(1.4f);
    EXPECT_FALSE(currency->isMoneyCounting);
    currency->gameObject().SetActive(true);
    currency->AddMoney(5, false);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 15);
    EXPECT_EQ(text->text, "$15 ");
}

TEST_F(CurrencyFixture, SpendingTheMostNegativeIntDoesNotOverflow) {
    Build(0);
    // The negation of INT_MIN does not fit in an int, so a wrapped calculation could leave the
    // balance negative.
    EXPECT_TRUE(currency->SpendMoney(INT_MIN, false));
    EXPECT_GE(GameEconomy::PlayerMoney(), 0);
}

TEST_F(CurrencyFixture, SecondSpendFinishesTheFirstCountDown) {
    Build(1000);
    ASSERT_TRUE(currency->SpendMoney(100, true));
    RunFor(0.2f);
    ASSERT_TRUE(currency->SpendMoney(100, true));
    // The first count-down's completion cleared the flag while the second is still running.
    EXPECT_FALSE(currency->isMoneyCounting);
    // Both spends are already taken off, so this gives 1000 - 100 - 100 + 30 = 830.
    currency->AddMoney(30, false);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 830);
    RunFor(1.6f);
    EXPECT_EQ(text->text, "$830 ");
}

TEST_F(CurrencyFixture, IconsFlownFromAWorldPosition) {
    const struct {
        int amount;
        bool multiple;
        int icons;
    } cases[] = {{25, true, 10}, {3, true, 3}, {25, false, 1}, {0, true, 0}};
    // One balance runs through all four cases. Multiple icons follow the amount up to 10, so 3
    // gives 3 and 25 gives 10; a single flight gives 1, and an amount of 0 gives none.
    Build(0);
    float expected = 0;
    for (const auto& c : cases) {
        currency->AddMoney(c.amount, glm::vec3(0), c.multiple);
        expected += static_cast<float>(c.amount);
        // Credited at the call, before an icon has reached the target; the running total ends at
        // 25 + 3 + 25 + 0 = 53.
        EXPECT_EQ(GameEconomy::PlayerMoney(), expected) << c.amount;
        RunFor(0.6f);  // every icon is out and none has arrived yet
        EXPECT_EQ(ActiveIcons(), c.icons) << c.amount << (c.multiple ? " multiple" : " single");
        RunFor(2.0f);
        EXPECT_EQ(ActiveIcons(), 0);
    }
    EXPECT_EQ(text->text, "$53 ");
}

TEST_F(CurrencyFixture, MoneyIconPoolRegisteredOnce) {
    Build(0);
    auto* pooler = Orvix::Utilities::ObjectPooler::Instance();
    ASSERT_NE(pooler, nullptr);
    ASSERT_TRUE(pooler->PoolDictionary.contains("MoneyIcon"));
    // Read before any icon has flown, so this is the pool's size at rest.
    EXPECT_EQ(pooler->PoolDictionary.at("MoneyIcon").size(), 100u);
}

}  // namespace
