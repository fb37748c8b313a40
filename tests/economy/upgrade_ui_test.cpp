// The upgrade panel's rules and the four buttons' paid, rewarded and refused actions on the real game screen.
#include "economy/upgrade_ui.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/game_economy.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/size_up_button.h"
#include "feedback/haptic_manager.h"
#include "offers/rw_manager.h"
#include "platform/debug_log.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Orvix::Economy::GameEconomy;

namespace {
// Runs the upgrade panel in a game world built for each test and checks what paid, rewarded and
// refused actions change. The accessors reach the real buttons through UIManager, so the world has
// to be started first, which SetUp does. Most tests set the balance and prices, call a button's
// action directly, then compare preference keys, the train and the visible overlays. One test taps
// through input instead, and the last counts event handlers as buttons are hidden and shown.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { w.StartAndRestore(); }

    UpgradeUI& panel() { return *Orvix::UI::UIManager::Instance()->GetUpgradeUI(); }
    BuyButton& buy() { return *panel().buyButton; }
    MergeButton& merge() { return *panel().mergeButton; }
    IncomeButton& income() { return *panel().incomeButton; }
    SizeUpButton& size() { return *panel().sizeButton; }
    // Writes the key directly and then refreshes the panel by hand, so a test can look at the
    // buttons' state right after the call.
    void Money(float m) {
        PrefKey::PlayerMoney.Set(m);
        panel().CheckButtons();
    }
    // A missing reference counts as not shown. activeSelf reads only the object's own flag, so a
    // hidden parent does not affect the result.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) {
        return c && c->gameObject().activeSelf();
    }

    GameWorld w;
};

// What a purchase may change, read before and after.
struct Snapshot {
    float money;
    int lv0, merges, incomeLv, rail;
    int cartPrice, mergePrice, incomePrice;
    float incomeX;
    std::size_t carts;
    bool merging;
    // Copies everything into plain values, so a snapshot taken before an action stays as it was
    // while the game changes.
    static Snapshot Take() {
        auto* m = CartManager::Instance();
        // The values are matched to the fields by position, and many neighbours are ints, so a
        // swapped pair would still compile. Keep this list in the order of the declarations.
        return {PrefKey::PlayerMoney.Get(),
                PrefKey::Lv0CartCount.Get(),
                PrefKey::MergeCount.Get(),
                PrefKey::IncomeLv.Get(),
                PrefKey::RailIndex.Get(),
                PrefKey::CartPrice.Get(),
                PrefKey::MergePrice.Get(),
                PrefKey::IncomePrice.Get(),
                PrefKey::IncomeX.Get(),
                m->carts.size(),
                m->merging};
    }
    // The defaulted comparison covers each field, so a field added later joins the check without
    // further work. Floats are compared exactly, which suits an action that should write nothing.
    bool operator==(const Snapshot&) const = default;
};
}  // namespace

TEST_F(UpgradeTest, ButtonsFindTheirPartsAndSetupStoresThePrices) {
    // Fatal, because the lines below dereference these buttons.
    ASSERT_TRUE(panel().buyButton && panel().mergeButton && panel().incomeButton && panel().sizeButton);
    EXPECT_TRUE(buy().currencyButton && buy().rewardedButton && buy()._price && buy().maxText);
    EXPECT_TRUE(merge()._deactiveButton && income()._level && size()._maxText && size().button);
    // Setup stores the curve value for counter 0, so the expected prices come from the same assets
    // the world was built with.
    EXPECT_EQ(GameEconomy::CartPrice(), w.data.cartPrice.CalcultePrice(0));
    EXPECT_EQ(GameEconomy::MergePrice(), w.data.mergePrice.CalcultePrice(0));
    EXPECT_EQ(GameEconomy::IncomePrice(), w.data.incomePrice.CalcultePrice(0));
    EXPECT_EQ(income()._level->text, "x1.0");
}

TEST_F(UpgradeTest, RefusedSpendCancelsTheWholeAction) {
    // Three carts of one level make a merge possible, so lack of money is the only reason left for
    // refusing it.
    w.Train({0, 0, 0});
    GameEconomy::SetCartPrice(50);  // the first cart may be free
    struct Case {
        const char* name;
        std::function<void()> act;
        int price;
    };
    // The prices are read now, after the cart price was set, while the actions run later inside
    // the loop.
    const std::vector<Case> cases = {
        {"buy", [&] { buy().BuyCart(); }, GameEconomy::CartPrice()},
        {"merge", [&] { merge().MergeCarts(); }, GameEconomy::MergePrice()},
        {"income", [&] { income().IncomeClick(); }, GameEconomy::IncomePrice()},
        {"size-up", [&] { size().SizeUp(); }, GameEconomy::SizeUpPrice()},
    };
    for (const Case& c : cases) {
        // A price of 0 could be paid from any balance, and the line below would set a negative
        // one.
        ASSERT_GT(c.price, 0) << c.name;
        // One unit short is the tightest whole-number refusal.
        PrefKey::PlayerMoney.Set(static_cast<float>(c.price) - 1);
        const Snapshot before = Snapshot::Take();
        engine::Debug::StartCapture();
        c.act();
        const auto logs = engine::Debug::StopCapture();
        // Two frames give delayed effects time to appear before the second snapshot.
        w.Step(2);
        EXPECT_EQ(Snapshot::Take(), before) << c.name;
        bool warned = false;
        // Other messages may be logged as well; one that mentions the lack of money is enough.
        for (const auto& entry : logs) warned |= entry.message.find("Not enough money") != std::string::npos;
        EXPECT_TRUE(warned) << c.name;
    }
}

TEST_F(UpgradeTest, PaidAndRewardedBuy) {
    PrefKey::TutorialLv.Set(1);
    PrefKey::Lv0CartCount.Set(4);
    // The stored price is what a purchase charges, so it is set together with the count to keep
    // the two in step at counter 4.
    GameEconomy::SetCartPrice(w.data.cartPrice.CalcultePrice(4));
    const int price = GameEconomy::CartPrice();
    Money(price + 100.0f);
    buy().BuyCart();
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 100.0f);
    EXPECT_EQ(PrefKey::Lv0CartCount.Get(), 5);
    EXPECT_EQ(GameEconomy::CartPrice(), w.data.cartPrice.CalcultePrice(5));
    // Only the bought cart is on the rail: raising the count to 4 above changed the price step and
    // created no carts.
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{0}));
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 2);

    // Of these three results only the first adds a cart. A button ignores rewards carrying another
    // button's tag, and failures.
    buy().GiveRewarded(RWCallback::Success, "buy", false);
    buy().GiveRewarded(RWCallback::Success, "merge", false);  // another button's reward
    buy().GiveRewarded(RWCallback::Fail, "buy", false);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{0, 0}));
    // A rewarded cart is free and leaves the paid count alone, so the next price stays at step 5.
    EXPECT_EQ(PrefKey::Lv0CartCount.Get(), 5);
    EXPECT_EQ(GameEconomy::CartPrice(), w.data.cartPrice.CalcultePrice(5));
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 100.0f);
}

TEST_F(UpgradeTest, PaidMergeCountsAndPrices) {
    w.Train({0, 0, 0});
    // Set by hand so that the count for level 0 agrees with the three carts placed above.
    w.carts().currentCartCounts[0] = 3;
    PrefKey::TutorialLv.Set(3);
    Money(GameEconomy::MergePrice() + 5.0f);
    merge().MergeCarts();
    // The charge, the counter and the new price take effect at once, while the carts themselves
    // are still merging.
    EXPECT_TRUE(w.carts().merging);
    EXPECT_EQ(PrefKey::MergeCount.Get(), 1);
    EXPECT_EQ(GameEconomy::MergePrice(), w.data.mergePrice.CalcultePrice(1));
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 0);
    EXPECT_TRUE(Shown(merge()._deactiveButton)) << "merging leaves the merge button unavailable";
    merge().MergeCarts();  // a second click during the merge buys nothing
    EXPECT_EQ(PrefKey::MergeCount.Get(), 1);
    // Gives the merge time to finish; three level-0 carts then leave a single level-1 cart.
    w.RunFor(1.0f);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 5.0f);
}

TEST_F(UpgradeTest, IncomeStepsPaidAndRewarded) {
    Money(GameEconomy::IncomePrice() + 1.0f);
    auto backend = std::make_unique<engine::RecordingHaptics>();
    // The raw pointer is kept because ownership moves to the engine on the next line.
    engine::RecordingHaptics* haptics = backend.get();
    engine::Haptics::SetBackend(std::move(backend));
    // The lock is static and outlives a test, so it is cleared before the click, to let the haptic
    // play, and again afterwards for later tests.
    Orvix::Haptic::HapticManager::isLocked = false;
    income().IncomeClick();
    // Read before the backend is replaced, since the recorder belongs to the engine and the
    // pointer must not be used after that.
    EXPECT_EQ(haptics->Presets(),
              (std::vector<int>{static_cast<int>(Orvix::Haptic::HapticType::LightImpact)}));
    engine::Haptics::SetBackend(nullptr);
    Orvix::Haptic::HapticManager::isLocked = false;
    EXPECT_EQ(PrefKey::IncomeLv.Get(), 1);
    // Each step adds 0.1 to the multiplier: 1.0, then 1.1, then 1.2.
    EXPECT_FLOAT_EQ(PrefKey::IncomeX.Get(), 1.1f);
    EXPECT_EQ(income()._level->text, "x1.1");
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 1.0f);
    EXPECT_EQ(GameEconomy::IncomePrice(), w.data.incomePrice.CalcultePrice(1));

    income().GiveRewarded(RWCallback::Success, "income", false);
    EXPECT_EQ(PrefKey::IncomeLv.Get(), 2);
    EXPECT_EQ(income()._level->text, "x1.2");
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 1.0f) << "a rewarded step is free";
    // Unlike a rewarded cart, a rewarded income step does raise the next price; only the charge is
    // skipped.
    EXPECT_EQ(GameEconomy::IncomePrice(), w.data.incomePrice.CalcultePrice(2));
    EXPECT_EQ(IncomeLevelText(12.0f), "x12.0");
}

TEST_F(UpgradeTest, SizeUpMovesToTheNextRailUntilTheLast) {
    const int price = GameEconomy::SizeUpPrice();
    Money(price + 10.0f);
    EXPECT_TRUE(size().button->interactable());
    size().SizeUp();
    EXPECT_EQ(PrefKey::RailIndex.Get(), 1);
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 10.0f);
    // The label counts from one, so rail index 1 reads LV2.
    EXPECT_EQ(size()._level->text, "LV2");

    // Jumps straight to the last rail instead of buying every size-up on the way.
    w.rails().SetRailIndex(w.rails().GetRailCount() - 1);
    w.rails().LoadRail();
    w.RunFor(1.0f);
    // Comes after the rail has loaded, so the refresh inside Money sees the last rail. The large
    // balance rules out lack of money as the reason for the disabled button.
    Money(1e9f);
    EXPECT_TRUE(size().IsMax());
    EXPECT_FALSE(size().button->interactable());
    EXPECT_TRUE(Shown(size()._deactiveButton));
    EXPECT_TRUE(Shown(size()._maxText));
    EXPECT_FALSE(Shown(size()._price));
    // Calling the action directly bypasses the disabled button, so SizeUp itself has to refuse.
    size().SizeUp();
    EXPECT_FLOAT_EQ(PrefKey::PlayerMoney.Get(), 1e9f) << "nothing to buy on the last rail";
}

TEST_F(UpgradeTest, CheckButtonsStates) {
    // Room on the rail, too little money: paid part off with its overlay, rewarded part on.
    GameEconomy::SetCartPrice(50);
    Money(0);
    EXPECT_FALSE(buy().currencyButton->interactable());
    EXPECT_TRUE(Shown(buy()._currencyDeactiveButton));
    EXPECT_TRUE(buy().rewardedButton->interactable());
    EXPECT_FALSE(Shown(buy().maxText));
    Money(1e6f);
    EXPECT_TRUE(buy().currencyButton->interactable());
    EXPECT_FALSE(Shown(buy()._currencyDeactiveButton));

    // Merge overlay: money but no triple, then a triple but no money, then both.
    w.Train({1, 1, 0});
    // Train does not refresh the panel, so this is done by hand. The balance is still the million
    // set above.
    panel().CheckButtons();
    EXPECT_TRUE(Shown(merge()._deactiveButton));
    // A third level-1 cart completes the triple.
    w.carts().CreateCart(1, 1);
    Money(0);
    EXPECT_TRUE(Shown(merge()._deactiveButton));
    Money(1e6f);
    EXPECT_FALSE(Shown(merge()._deactiveButton));

    // A full rail: max marker, no price, both parts off whatever the balance.
    const int room =
        w.rails().GetCurrentRail()->properties.maxCartCount - static_cast<int>(w.carts().carts.size());
    // Train adds to the carts already there, so only the free places are filled: capacity minus
    // the current count.
    w.Train(std::vector<int>(static_cast<std::size_t>(room), 0));
    panel().CheckButtons();
    EXPECT_TRUE(Shown(buy().maxText));
    EXPECT_FALSE(Shown(buy()._price));
    EXPECT_FALSE(buy().currencyButton->interactable());
    EXPECT_FALSE(buy().rewardedButton->interactable());
    const std::size_t full = w.carts().carts.size();
    // Both calls bypass the disabled buttons, and the balance is ample, so the paid and the
    // rewarded path each have to check the capacity themselves.
    buy().BuyCart();
    buy().GiveRewarded(RWCallback::Success, "buy", false);
    EXPECT_EQ(w.carts().carts.size(), full) << "no cart beyond the rail's capacity";
}

TEST_F(UpgradeTest, RewardedClickAsksOnceUntilAResult) {
    // With no ad gateway on this screen no result arrives by itself, so the flag stays set until
    // the test reports one.
    buy().RewardedClick();
    EXPECT_TRUE(buy().rwClicked);
    buy().RewardedClick();
    EXPECT_TRUE(buy().rwClicked);
    // A failed ad has to release the flag too, or the button would go on waiting and could not ask
    // again.
    buy().GiveRewarded(RWCallback::Fail, "buy", false);
    EXPECT_FALSE(buy().rwClicked);
}

TEST_F(UpgradeTest, ClickOnThePaidButtonThroughInputBuysACart) {
    Money(1e6f);
    w.Step();
    const glm::vec2 at = buy().currencyButton->GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::Tap(at);
    // The press and the release take a frame each; the third leaves time for the cart to appear.
    w.Step(3);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{0}));
}

// A hidden button must not act on clicks or ad results, and showing it again must not double its handlers.
TEST_F(UpgradeTest, HidingAButtonDetachesItsHandlersUntilShownAgain) {
    // The game screen has no ad gateway; with one, a button subscribes to its results when shown.
    RWManager& rw = engine::GameObject::Create("RWManager").AddComponent<RWManager>();
    struct Case {
        engine::Behaviour* button;
        engine::Button* paid;
        engine::Button* rewarded;
    };
    const Case cases[] = {{&buy(), buy().currencyButton.get(), buy().rewardedButton.get()},
                          {&merge(), merge().currencyButton.get(), merge().rewardedButton.get()},
                          {&income(), income().currencyButton.get(), income().rewardedButton.get()},
                          {&size(), size().button.get(), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->gameObject().name);
        // Reads the live handler counts on each call. Size-up has no rewarded button, so its
        // middle number is 0.
        const auto counts = [&] {
            return std::vector<std::size_t>{c.paid->onClick.Count(),
                                            c.rewarded ? c.rewarded->onClick.Count() : 0,
                                            rw.OnRewardedAdResultCallback.Count()};
        };
        // The panel was already up before the gateway was created, so one hide and show lets the
        // button subscribe to the gateway before the baseline is taken.
        c.button->gameObject().SetActive(false);
        c.button->gameObject().SetActive(true);
        const std::vector<std::size_t> shown = counts();
        const std::size_t own = c.rewarded ? 1 : 0;
        c.button->gameObject().SetActive(false);
        // Hiding must remove exactly one handler from each event this button uses and leave the
        // others, since the merge, buy and income buttons share the result event.
        EXPECT_EQ(counts(), (std::vector<std::size_t>{shown[0] - 1, shown[1] - own, shown[2] - own}));
        c.button->gameObject().SetActive(true);
        // Equal to the baseline: a higher count would mean that one click or one ad result is
        // handled twice.
        EXPECT_EQ(counts(), shown);
    }
}
