// The merge effect shows the merge and changes nothing of it; merges, size-ups and scene loads may come
// in the middle of it.
#include "feedback/merge_effect.h"

#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "platform/particles.h"
#include "platform/text.h"
#include "scenes/game_scene.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

namespace {

// The tests run real merges in a whole game world and watch the effect beside them: first a pull
// while the carts slide together, then a flash, sparks and a level banner once they have joined.
// The helpers build a train with matching saved counts and start a merge, which then plays out
// over the following frames. One test compares a run with the effect to a run without it, and
// another interrupts the effect with further merges, a size-up and a scene load. Three carts of
// one level join into one of the next level, which explains the trains chosen here.
MergeEffect& EffectOf(GameWorld& w) {
    auto* effect = w.world.FindFirstObjectOfType<MergeEffect>();
    EXPECT_NE(effect, nullptr);
    return *effect;
}

// A train whose saved counts match it.
void SavedTrain(GameWorld& w, const std::vector<int>& levels) {
    w.Train(levels);
    // The level is the index into the counts, so {1, 1, 0, 0, 0, 0, 0, 0} adds two to entry 1 and
    // six to entry 0. Both the train and the counts grow on a second call, which later tests use
    // to top up a train.
    for (int lv : levels) w.carts().currentCartCounts[static_cast<std::size_t>(lv)] += 1;
    w.carts().SaveCurrentCarts();
}

void Merge(GameWorld& w) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(w.carts().CheckHasMerge());
    w.carts().MergeCar();
}

// Everything a merge may change for the player, gathered so that two runs can be compared field by
// field.
struct Outcome {
    std::vector<int> levels;
    std::vector<double> distances;
    std::vector<int> counts;
    float balance = 0;
    long long flagPasses = 0;
};

// Two merges and a few flag passes, with or without the effect in the scene.
Outcome PlayMerges(bool withEffect) {
    GameWorld w;
    w.StartAndRestore();
    if (!withEffect) {
        // The effect must be gone before the train exists, so that it sees neither merge of this
        // run.
        engine::Destroy(EffectOf(w).gameObject());
        w.Step();
    }
    // The first merge turns three 0s into a 1, giving {1, 1, 1, 0, 0, 0}; the second turns the
    // three 1s into a 2, giving {2, 0, 0, 0}.
    SavedTrain(w, {1, 1, 0, 0, 0, 0, 0, 0});
    Merge(w);
    w.RunFor(0.7f);
    Merge(w);
    w.RunFor(6);
    Outcome out;
    out.levels = w.TrainLevels();
    for (auto& cart : w.carts().carts) out.distances.push_back(cart->PathDistance());
    out.counts = w.carts().currentCartCounts;
    out.balance = Orvix::Economy::GameEconomy::PlayerMoney();
    out.flagPasses = w.carts().flagPasses;
    return out;
}

}  // namespace

TEST(MergeEffect, PullsFlashesShowsTheLevelAndEnds) {
    GameWorld w;
    w.StartAndRestore();
    SavedTrain(w, {0, 0, 0});
    MergeEffect& effect = EffectOf(w);
    Merge(w);
    w.Step(5);
    EXPECT_TRUE(effect.pulling());
    EXPECT_GT(effect.pull()->particleCount(), 0) << "sparks are drawn into the carts as they slide";

    // The guard ends the wait after 120 frames, so a merge that never finishes fails the assertion
    // below instead of hanging the test.
    for (int guard = 0; guard < 120 && w.carts().merging; ++guard) w.Step();
    ASSERT_FALSE(w.carts().merging);
    w.Step();
    EXPECT_FALSE(effect.pulling());
    EXPECT_TRUE(effect.showing());
    EXPECT_GT(effect.flash()->particleCount(), 0);
    EXPECT_GT(effect.sparks()->particleCount(), 0);
    engine::TextMesh* banner = effect.banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->gameObject().activeInHierarchy());
    // The banner counts levels from one: three level 0 carts make a level 1 cart, shown as LV 2.
    EXPECT_EQ(banner->text, "LV 2");
    const glm::vec3 over = w.cart(0).transform().position();
    EXPECT_NEAR(banner->transform().position().x, over.x, 1e-3f) << "the banner stands over the new cart";
    EXPECT_GT(banner->transform().position().y, over.y + 0.5f);

    w.RunFor(2);
    EXPECT_FALSE(effect.running());
    EXPECT_FALSE(banner->gameObject().activeInHierarchy());
    EXPECT_EQ(
        effect.flash()->particleCount() + effect.sparks()->particleCount() + effect.pull()->particleCount(),
        0);
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(w.cart(0).transform().localScale().x, 1.0f) << "the new cart has settled at full size";
}

TEST(MergeEffect, ChangesNothingAMergePaysOrSaves) {
    const Outcome shown = PlayMerges(true);
    const Outcome hidden = PlayMerges(false);
    EXPECT_EQ(shown.levels, (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(shown.levels, hidden.levels);
    EXPECT_EQ(shown.counts, hidden.counts);
    // Distances are compared exactly, so even a slight push on a cart by the effect would show up.
    EXPECT_EQ(shown.distances, hidden.distances);
    EXPECT_EQ(shown.balance, hidden.balance);
    // Without this check, two runs that never passed the flag would agree at zero and prove
    // nothing.
    EXPECT_GT(shown.flagPasses, 0);
    EXPECT_EQ(shown.flagPasses, hidden.flagPasses);
}

TEST(MergeEffect, AMergeASizeUpOrASceneLoadDuringTheEffectIsSafe) {
    GameWorld w;
    w.StartAndRestore();
    MergeEffect& effect = EffectOf(w);
    // Three merges back to back, the last one taking the cart the first banner stands over.
    SavedTrain(w, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Nine 0s become {1, 1, 1} after three passes, and the fourth joins those into a single 2.
    // Each new merge starts three frames after the last one ended, while its banner still shows.
    for (int merge = 0; merge < 4; ++merge) {
        Merge(w);
        for (int guard = 0; guard < 120 && w.carts().merging; ++guard) w.Step();
        w.Step(3);
        EXPECT_TRUE(effect.showing()) << "merge " << merge;
    }
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{2}));
    EXPECT_EQ(effect.banner()->text, "LV 3");

    // A size-up while the next merge pulls and its banner shows.
    SavedTrain(w, {2, 2});
    Merge(w);
    w.Step(2);
    ASSERT_TRUE(effect.pulling());
    // The balance is raised by the price so that the size-up can be paid for; RailIndex reaching 1
    // below shows that it went through.
    Orvix::Economy::GameEconomy::AdjustPlayerMoney(static_cast<float>(PrefKey::SizeUpPrice.Get()));
    w.rails().NextRail();
    w.RunFor(3);
    EXPECT_FALSE(effect.running());
    EXPECT_EQ(w.TrainLevels(), (std::vector<int>{3}));
    EXPECT_EQ(PrefKey::RailIndex.Get(), 1);

    // The scene is replaced in the middle of a merge.
    SavedTrain(w, {3, 3});
    Merge(w);
    w.Step(10);
    w.world.LoadScene(kGameSceneName);
    w.RunFor(2);
    // Exactly one effect may remain: the old scene's must be gone and the new scene must bring its
    // own, idle.
    ASSERT_EQ(w.world.FindObjectsOfType<MergeEffect>().size(), 1u);
    EXPECT_FALSE(EffectOf(w).running());
    EXPECT_EQ(PrefKey::CurrentCart.Get(4), 1) << "the merge was saved as it was paid";
}

TEST(MergeEffect, BannerPopsPastFullSizeThenSettlesAndFadesAtItsEnd) {
    EXPECT_LT(MergeEffect::BannerScale(0), 0.5f);
    float peak = 0;
    // Sampling every 0.01 s finds the overshoot without fixing the moment at which it peaks.
    for (float t = 0; t < 0.5f; t += 0.01f) peak = std::max(peak, MergeEffect::BannerScale(t));
    EXPECT_GT(peak, 1.15f);
    EXPECT_FLOAT_EQ(MergeEffect::BannerScale(0.5f), 1);
    EXPECT_FLOAT_EQ(MergeEffect::BannerAlpha(0.5f, 1.3f), 1);
    EXPECT_GT(MergeEffect::BannerAlpha(1.0f, 1.3f), 0);
    EXPECT_LT(MergeEffect::BannerAlpha(1.0f, 1.3f), 1);
    EXPECT_FLOAT_EQ(MergeEffect::BannerAlpha(1.3f, 1.3f), 0);
}
