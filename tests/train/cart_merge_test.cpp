// The buying, gifting and merging half of the cart manager.
#include "core/pref_keys.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

namespace {
// Builds trains by hand in the full game world and checks how the cart manager finds a triple,
// merges it, and takes in bought or gifted carts. CheckHasMerge leaves the triple's position in
// mergeIndex, MergeCar starts from that position, and simulated time must pass before the merged
// train can be read. The counts per level and their saved copy have to match the train first,
// because merging and adding carts change them too.
struct MergeCase {
    std::vector<int> train;
    bool found;
    // Position of the triple's first cart counted from the head, or -1 when there is none.
    int index;
};

class CartMergeTest : public ::testing::Test {
protected:
    void SetUp() override { w.StartAndRestore(); }
    // A train whose saved counts match it.
    void Train(const std::vector<int>& levels) {
        w.Train(levels);
        // A level doubles as the index into the counts: {2, 1, 1, 1, 0} adds 1, 3 and 1 to levels
        // 0, 1 and 2.
        for (int lv : levels) w.carts().currentCartCounts[static_cast<std::size_t>(lv)] += 1;
        w.carts().SaveCurrentCarts();
    }
    GameWorld w;
};
}  // namespace

TEST(CartMerge, CheckHasMergeFindsTheAdjacentTripleNearestTheHeadBelowTheTopLevel) {
    // {1, 1, 0, 1} holds three equal carts that are not adjacent, so it does not count. In {6, 6,
    // 6, 5, 5, 5} the search must pass over the top level and go on to position 3.
    const std::vector<MergeCase> cases = {
        {{2, 1, 1, 1, 0}, true, 1},    {{0, 0, 0}, true, 0},   {{1, 1, 0, 1}, false, -1},
        {{1, 1, 1, 0, 0, 0}, true, 0}, {{6, 6, 6}, false, -1},  // no level above the top one
        {{6, 6, 6, 5, 5, 5}, true, 3}, {{0, 0}, false, -1},
    };
    for (const MergeCase& c : cases) {
        GameWorld fresh;
        fresh.StartAndRestore();
        fresh.Train(c.train);
        // A known start value, so a case without a triple must still read -1 afterwards.
        fresh.carts().mergeIndex = -1;
        EXPECT_EQ(fresh.carts().CheckHasMerge(), c.found) << ::testing::PrintToString(c.train);
        EXPECT_EQ(fresh.carts().mergeIndex, c.index) << ::testing::PrintToString(c.train);
    }
}

TEST_F(CartMergeTest, MergeRebuildsTheTrainSavesCountsAndOffersTheLowTierCartOnce) {
    Train({2, 1, 1, 1, 0});
    ASSERT_TRUE(w.carts().CheckHasMerge());
    w.carts().MergeCar();
    EXPECT_TRUE(w.carts().merging);
    EXPECT_FALSE(w.carts().CheckHasMerge()) << "a running merge must not be offered again";
    w.RunFor(1.0f);
    EXPECT_FALSE(w.carts().merging);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{2, 2, 0}));
    // The three level 1 carts leave and one level 2 cart joins, so 1, 3, 1 becomes 1, 0, 2.
    EXPECT_EQ(w.carts().currentCartCounts, (std::vector<int>{1, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(PrefKey::CurrentCart.Get(1), 0);
    EXPECT_EQ(PrefKey::CurrentCart.Get(2), 2);
    // The key is one above the zero-based level of the merged cart: level 2 is recorded under 3.
    EXPECT_EQ(PrefKey::FirstLvCart.Get(3), 1);
    EXPECT_EQ(PrefKey::isLowTierPromptShown.Get(), 1) << "a gift of the merged level is offered";
    // The offer names level 1, the level of the three carts used up, not the level 2 result.
    EXPECT_EQ(PrefKey::lowTierCartLv.Get(), 1);
    // The merged cart sits where the first of the triple sat, spaced behind the head after the slides.
    w.RunFor(1.0f);
    EXPECT_NEAR(w.cart(0).PathDistance() - w.cart(1).PathDistance(),
                static_cast<double>(w.cart(0).followDistance + w.cart(1).followDistance), 1e-3);
}

TEST_F(CartMergeTest, FirstLevelOneCartShowsNoOffer) {
    Train({0, 0, 0});
    ASSERT_TRUE(w.carts().CheckHasMerge());
    w.carts().MergeCar();
    w.RunFor(1.0f);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{1}));
    EXPECT_EQ(PrefKey::FirstLvCart.Get(2), 1);
    EXPECT_EQ(PrefKey::isLowTierPromptShown.Get(), 0);
}

TEST_F(CartMergeTest, GiftGoesBehindTheLastCartOneLevelUp) {
    Train({3, 2, 2, 1, 0});
    // The answer is one past the last level 2 cart, which sits at position 2. Inserting there
    // keeps the levels in descending order.
    ASSERT_EQ(w.carts().GetIndexOfFirstCart(2), 3);
    w.carts().AddCartToIndex(3, 1);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{3, 2, 2, 1, 1, 0}));
    EXPECT_EQ(PrefKey::CurrentCart.Get(1), 2);
    EXPECT_EQ(w.carts().GetIndexOfFirstCart(5), -1);
}

TEST_F(CartMergeTest, BoughtCartJoinsTheTailAndIsCounted) {
    Train({1});
    w.carts().AddCart();
    // No frame runs between the two purchases, so the second has to line up behind a cart that has
    // only just been added.
    w.carts().AddCart();
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(PrefKey::CurrentCart.Get(0), 2);
    w.RunFor(1.0f);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(w.cart(i - 1).PathDistance() - w.cart(i).PathDistance(),
                    static_cast<double>(w.cart(i - 1).followDistance + w.cart(i).followDistance), 1e-3);
}

// A gift that arrives during a merge: ahead of the triple, inside it, or behind it.
TEST(CartMerge, GiftDuringAMergeLeavesTheMergedTripleIntact) {
    struct GiftCase {
        std::vector<int> train;
        int index, level;
        std::vector<int> after;
    };
    const std::vector<GiftCase> cases = {
        {{2, 0, 0, 0}, 1, 1, {2, 1, 1}},
        {{2, 0, 0, 0}, 2, 1, {2, 1, 1}},  // would split the triple: goes behind it
        {{0, 0, 0, 0}, 3, 0, {1, 0, 0}},
    };
    for (const GiftCase& c : cases) {
        GameWorld fresh;
        fresh.StartAndRestore();
        fresh.Train(c.train);
        for (int lv : c.train) fresh.carts().currentCartCounts[static_cast<std::size_t>(lv)] += 1;
        ASSERT_TRUE(fresh.carts().CheckHasMerge());
        fresh.carts().MergeCar();
        // No frame has run since MergeCar, so the gift meets a merge still in progress. In the
        // first case it pushes the triple one place back, and the merged cart must still end up
        // behind it.
        fresh.carts().AddCartToIndex(c.index, c.level);
        fresh.RunFor(1.0f);
        EXPECT_FALSE(fresh.carts().merging);
        EXPECT_EQ(fresh.TrainLevels(), c.after)
            << ::testing::PrintToString(c.train) << " gift at " << c.index;
    }
}

TEST_F(CartMergeTest, MergeWithoutAWholeTripleDoesNotStart) {
    Train({0, 0, 0});
    // A triple from position 1 would need positions 1 to 3, but this train ends at 2.
    w.carts().mergeIndex = 1;  // left over from an earlier train
    w.carts().MergeCar();
    EXPECT_FALSE(w.carts().merging);
    // CheckHasMerge refuses while a merge is running, so success here also shows that the rejected
    // call left nothing marked as running.
    EXPECT_TRUE(w.carts().CheckHasMerge()) << "a later merge is still possible";
}
