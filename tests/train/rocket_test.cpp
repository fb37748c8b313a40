// The rocket: its length per boost, riding with the train, slides, speed limits, sound, end and restart.
#include "train/rocket.h"
#include "control/touch_controls.h"
#include "core/pref_keys.h"
#include "platform/audio.h"
#include "platform/world.h"
#include "scenes/game_scene.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"
#include "train/stickman.h"

#include <gtest/gtest.h>

namespace {

// With these numbers boost n lasts min(10 + 2.5 × n, 20) seconds, so the cap is met at n = 4. The
// half for the speed percent puts the boost speed midway between a rail's two limits.
GameData TenSecondBoosts() {
    GameData data = GameWorld::ShippedData();
    data.rocketSpeed.MinRocketWorkTime = 10;
    data.rocketSpeed.RocketWorkTimeIncrease = 2.5f;
    data.rocketSpeed.MaxRocketWorkTime = 20;
    data.rocketSpeed.RocketSpeedPercent = 0.5f;
    return data;
}

// Scans 4000 evenly spaced distances and keeps the closest, so the answer is exact to about a
// 4000th of the length: 0.01 on a path of 40 units. The far end is not sampled; on a loop it is
// the same place as 0.
double Along(const glm::vec3& p, engine::SplinePath& path) {
    // The nearest sampled distance: enough to compare places along the rail.
    double best = 0, bestD = 1e9;
    for (int i = 0; i < 4000; ++i) {
        const double d = path.lengthAsDouble() * i / 4000;
        const double e = glm::length(path.GetPointAtDistance(d) - p);
        if (e < bestD) bestD = e, best = d;
    }
    return best;
}

}  // namespace

TEST(Rocket, EachBoostLastsLongerUpToTheCap) {
    const struct {
        // The number of earlier boosts and the whole seconds expected. A count of 1 gives 12.5,
        // cut to 12; 3 gives 17.5, cut to 17; 4 gives 20 exactly; 9 would give 32.5 and is held at
        // 20.
        int count;
        int seconds;
    } cases[] = {{0, 10}, {1, 12}, {3, 17}, {4, 20}, {9, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        GameWorld w(TenSecondBoosts());
        // Must be stored before AddRocket, which reads the count when it works out the duration.
        PrefKey::rocketCount.Set(c.count);
        w.StartAndRestore();
        EXPECT_EQ(w.data.rocketSpeed.calcTime(c.count), c.seconds);
        w.carts().AddRocket();
        ASSERT_NE(w.carts().GetRocket(), nullptr);
        EXPECT_EQ(static_cast<int>(w.carts().GetRocket()->CurrentRocketDuration), c.seconds);
    }
}

TEST(Rocket, WrapsTheTrainHoldsItsSpeedThenShrinksAway) {
    GameWorld w(TenSecondBoosts());
    // Two carts of level 0 and one of level 2. The restore starts from the highest level, so cart
    // 0 is the level 2 cart and cart 2 a level 0 one.
    PrefKey::CurrentCart.Set(0, 2);
    PrefKey::CurrentCart.Set(2, 1);
    w.StartAndRestore();
    const RailProperties p = w.rails().GetCurrentRail()->properties;
    w.carts().AddRocket();
    EXPECT_EQ(PrefKey::hasRocket.Get(), 1);
    w.carts().AddRocket();  // one at a time
    EXPECT_EQ(w.world.FindObjectsOfType<Rocket>().size(), 1u);
    // Both limits are expected at this one speed, which leaves the player's touch no range: limits
    // of 2 and 6 would both become 4.
    const float boost = p.minSpeed + (p.maxSpeed - p.minSpeed) * 0.5f;
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMaxSpeed(), boost);
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMinSpeed(), boost);

    w.RunFor(2.0f);
    Rocket& rocket = *w.carts().GetRocket();
    const Cart& head = w.cart(0);
    const Cart& tail = w.cart(2);
    EXPECT_NEAR(rocket.frontPart->transform().localScale().x, head.rocketScale, 1e-4f) << "grown in";
    EXPECT_NEAR(rocket.backPart->transform().localScale().x, tail.rocketScale, 1e-4f);
    engine::SplinePath& path = *w.rails().GetCurrentRail()->GetPath();
    const double length = path.lengthAsDouble();
    // The way forward from b to a around the loop. Adding two lengths keeps fmod's input positive
    // across the seam: with length 100, a = 2 and b = 98 give 104, so a gap of 4.
    auto gap = [&](double a, double b) { return std::fmod(a - b + 2 * length, length); };
    const double front = Along(rocket.frontPart->transform().position(), path);
    const double back = Along(rocket.backPart->transform().position(), path);
    EXPECT_NEAR(gap(front, Along(head.transform().position(), path)), head.followDistance, 0.05)
        << "one follow distance ahead of the head";
    EXPECT_NEAR(gap(Along(tail.transform().position(), path), back), tail.followDistance, 0.05)
        << "one follow distance behind the tail";
    for (auto& s : head.stickmans) EXPECT_TRUE(s->EmojiGO->activeSelf()) << "passengers show their emojis";

    w.RunFor(8.1f);  // past the ten seconds
    EXPECT_EQ(PrefKey::hasRocket.Get(), 0);
    // A Ref, because it is asked again after the object has been destroyed, when a plain reference
    // would dangle. The saved flag drops first and the object goes after its shrink.
    engine::Ref<Rocket> ending(w.carts().GetRocket());
    ASSERT_TRUE(ending) << "it shrinks before it goes";
    w.RunFor(0.6f);
    EXPECT_FALSE(ending);
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMinSpeed(), p.minSpeed);
    EXPECT_FLOAT_EQ(TouchControls::Instance()->GetMaxSpeed(), p.maxSpeed);
    // The emojis follow the saved flag through CartManager::SetAnims, so they get one more frame
    // to be hidden.
    w.Step();
    for (auto& s : head.stickmans) EXPECT_FALSE(s->EmojiGO->activeSelf());
}

TEST(Rocket, BackPartFollowsANewTailAndTheSlideIsRepeated) {
    GameWorld w(TenSecondBoosts());
    PrefKey::CurrentCart.Set(0, 2);
    PrefKey::PlayerMoney.Set(1e6f);
    w.StartAndRestore();
    w.carts().AddRocket();
    w.RunFor(1.0f);
    Rocket& rocket = *w.carts().GetRocket();
    w.carts().AddCart();
    EXPECT_TRUE(rocket._slideTimer);
    EXPECT_FLOAT_EQ(rocket._slideDuration, 0.1f);
    const Cart& tail = *w.carts().carts.back();
    // The back part aims one follow distance beyond where the tail's own slide ends, not where the
    // tail is now.
    EXPECT_FLOAT_EQ(rocket._endBackOffset, tail.endPathOffSet + tail.followDistance);
    w.RunFor(0.2f);
    EXPECT_FALSE(rocket._slideTimer);
    // That makes 1.05 s since the cart was added: past the one second wait and still inside the
    // 0.1 s slide, which would be over by 1.1 s.
    w.RunFor(0.85f);
    EXPECT_TRUE(rocket._slideTimer) << "repeated 1 s later";
}

TEST(Rocket, MergeSlideIsQuickOnlyWhenTheTailIsTheNewCart) {
    const struct {
        // Both trains end as two carts of level 1. In the first the merged cart is the tail; in
        // the second it is the head, and the tail is the old cart.
        std::vector<int> train;
        float duration;
    } cases[] = {{{1, 0, 0, 0}, 0.1f}, {{0, 0, 0, 1}, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        GameWorld w(TenSecondBoosts());
        w.Start();
        w.Train(c.train);
        w.carts().AddRocket();
        w.RunFor(1.0f);
        ASSERT_TRUE(w.carts().CheckHasMerge());
        w.carts().MergeCar();
        Rocket& rocket = *w.carts().GetRocket();
        // Stops on the frame the list shrinks, while the slide begun by that merge is still
        // running.
        for (int i = 0; i < 120 && w.carts().carts.size() != 2; ++i) w.Step();
        ASSERT_EQ(w.carts().carts.size(), 2u);
        EXPECT_TRUE(rocket._slideTimer);
        EXPECT_FLOAT_EQ(rocket._slideDuration, c.duration);
    }
}

TEST(Rocket, EngineSoundFollowsTheSoundOptionWithinAFrame) {
    GameWorld w(TenSecondBoosts());
    PrefKey::CurrentCart.Set(0, 1);
    w.StartAndRestore();
    w.carts().AddRocket();
    w.Step(2);
    engine::AudioSource& engineSound = *w.carts().GetRocket()->audioSource;
    EXPECT_TRUE(engineSound.isPlaying());
    PrefKey::HasAudio.Set(0);
    w.Step();
    EXPECT_FALSE(engineSound.isPlaying());
    PrefKey::HasAudio.Set(1);
    w.Step();
    EXPECT_TRUE(engineSound.isPlaying());
}

TEST(Rocket, ARestartLeavesNoRocket) {
    GameWorld w(TenSecondBoosts());
    PrefKey::CurrentCart.Set(0, 1);
    w.StartAndRestore();
    w.carts().AddRocket();
    w.RunFor(1.0f);
    w.world.LoadScene(kGameSceneName);
    // Covers the one second wait of the restore. Only 3 of the boost's 10 seconds have passed, so
    // the rocket cannot have gone by running out.
    w.RunFor(2.0f);
    EXPECT_EQ(PrefKey::hasRocket.Get(), 0);
    EXPECT_TRUE(w.world.FindObjectsOfType<Rocket>().empty());
    EXPECT_EQ(w.carts().GetRocket(), nullptr);
}

TEST(Rocket, GrantedToAnEmptyTrainStillEnds) {
    GameWorld w(TenSecondBoosts());
    w.Start();
    // Leaves the rocket without a head or tail to ride on; the 10.7 s below are the ten of the
    // boost and time to shrink away.
    w.carts().carts.clear();
    w.carts().AddRocket();
    w.RunFor(10.7f);
    EXPECT_EQ(PrefKey::hasRocket.Get(), 0);
    EXPECT_TRUE(w.world.FindObjectsOfType<Rocket>().empty());
}
