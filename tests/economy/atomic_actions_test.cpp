// Every player action that changes several saved values reaches the store as one commit.
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/game_economy.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_ui.h"
#include "offers/rw_manager.h"
#include "platform/prefs.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Counts what a crash could cut apart: each write outside a batch and each batch is one commit.
class CommitCounter : public engine::MemoryPrefs {
public:
    // The value is stored even while a batch is open; the batch changes only how the write is
    // counted.
    void Set(const std::string& key, const engine::PrefValue& value) override {
        MemoryPrefs::Set(key, value);
        Wrote(key);
    }
    // A flag and not a depth, so this works only if nested PrefsBatch scopes reach the store as a
    // single begin and end. An inner end arriving here would count a commit too early.
    void BeginBatch() override { _batch = true; }
    void EndBatch() override {
        _batch = false;
        // A batch that wrote nothing is not a commit.
        if (!_batchKeys.empty()) ++commits;
        _batchKeys.clear();
    }
    int commits = 0;
    std::set<std::string> written;

private:
    // Every key goes into written, batched or not, and stays there until a test clears it, whereas
    // _batchKeys lasts for one batch.
    void Wrote(const std::string& key) {
        written.insert(key);
        if (_batch)
            _batchKeys.insert(key);
        else
            ++commits;
    }
    bool _batch = false;
    std::set<std::string> _batchKeys;
};

class AtomicActions : public ::testing::Test {
protected:
    void SetUp() override {
        auto counter = std::make_unique<CommitCounter>();
        // The plain pointer is taken before ownership moves to PlayerPrefs, and is good only while
        // that store stays installed. Installing it before the game starts makes the game run on
        // this store from the beginning.
        store = counter.get();
        engine::PlayerPrefs::SetBackend(std::move(counter));
        w.StartAndRestore();
    }
    UpgradeUI& panel() { return *Orvix::UI::UIManager::Instance()->GetUpgradeUI(); }

    GameWorld w;
    CommitCounter* store = nullptr;
};

TEST_F(AtomicActions, EachPurchaseIsOneCommitOfAllItsKeys) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::set<std::string> keys;  // at least these change together
    };
    // The cases share one world and run in this order, so each starts from what the last one left.
    // An empty key set, as for the rewarded buy, means only the number of commits is checked.
    const std::vector<Case> cases = {
        {"buy",
         [&] { panel().buyButton->BuyCart(); },
         {"PlayerMoney", "Lv0CartCount", "CartPrice", "lv0currentCart"}},
        {"rewarded buy", [&] { panel().buyButton->GiveRewarded(RWCallback::Success, "buy", false); }, {}},
        {"merge",
         [&] {
             // A failed ASSERT here leaves only the lambda; the checks after c.act() still run.
             ASSERT_TRUE(w.carts().CheckHasMerge());
             panel().mergeButton->MergeCarts();
         },
         {"PlayerMoney", "MergeCount", "MergePrice", "lv0currentCart", "lv1currentCart"}},
        {"income",
         [&] { panel().incomeButton->IncomeClick(); },
         {"PlayerMoney", "IncomeLv", "IncomeX", "IncomePrice"}},
        {"gift", [&] { w.carts().AddCartToIndex(1, 0); }, {"lv0currentCart"}},
        {"size-up",
         [&] { panel().sizeButton->SizeUp(); },
         {"PlayerMoney", "RailIndex", "SizeUpPrice", "CurrentLevel", "ReachedLevel"}},
    };
    for (const Case& c : cases) {
        // Enough of everything for the action: money and three carts of level 0 in the train and the counts.
        PrefKey::PlayerMoney.Set(1e9f);
        // A merge uses carts up, so the train is topped up whenever fewer than three are left.
        if (w.TrainLevels().size() < 3) {
            for (int i = 0; i < 3; ++i) w.carts().AddCart();
        }
        panel().CheckButtons();
        // The preparation above writes to the store as well, so counting restarts just before the
        // action.
        store->commits = 0;
        store->written.clear();
        c.act();
        EXPECT_EQ(store->commits, 1) << c.name;
        for (const std::string& key : c.keys) EXPECT_TRUE(store->written.count(key)) << c.name << ": " << key;
        // Gives a merge time to finish, so the next case does not begin in the middle of its
        // slide.
        w.RunFor(1.5f);
    }
}

TEST_F(AtomicActions, PaidMergeSavesTheMergedCountsWithItsPayment) {
    w.carts().AddCart();
    w.carts().AddCart();
    w.carts().AddCart();
    PrefKey::PlayerMoney.Set(1e9f);
    panel().CheckButtons();
    ASSERT_TRUE(w.carts().CheckHasMerge());
    panel().mergeButton->MergeCarts();
    // Proves the saved counts below are read while the merge is still under way, not after it.
    ASSERT_TRUE(w.carts().merging);
    // Killed during the slide, a restart finds the merge paid and made.
    EXPECT_EQ(PrefKey::CurrentCart.Get(0), 0);
    // Three carts of level 0 become one of level 1, so the saved counts go from 3 and 0 to 0 and
    // 1.
    EXPECT_EQ(PrefKey::CurrentCart.Get(1), 1);
    w.RunFor(1.5f);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{1}));
    EXPECT_EQ(w.carts().currentCartCounts, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
}

TEST(PrefsBatch, NestedScopesCommitOnceAtTheOutermostEnd) {
    auto counter = std::make_unique<CommitCounter>();
    CommitCounter& store = *counter;
    engine::PlayerPrefs::SetBackend(std::move(counter));
    {
        engine::PrefsBatch outer;
        engine::PlayerPrefs::SetInt("a", 1);
        {
            engine::PrefsBatch inner;
            engine::PlayerPrefs::SetInt("b", 2);
        }
        // The inner scope has already closed, yet nothing may be committed while the outer one is
        // open.
        EXPECT_EQ(store.commits, 0);
        EXPECT_TRUE(engine::PrefsBatch::Open());
    }
    EXPECT_EQ(store.commits, 1);
    EXPECT_FALSE(engine::PrefsBatch::Open());
    // Takes the counter out again so that later tests do not write to it; store must not be used
    // past this point.
    engine::PlayerPrefs::SetBackend(nullptr);
}

}  // namespace
