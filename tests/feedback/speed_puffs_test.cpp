// Puffs trail the carts while the train runs fast and die out as it slows to its resting speed.
#include "feedback/speed_puffs.h"

#include "platform/input.h"
#include "platform/particles.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

TEST(SpeedPuffs, FastnessAndStrengthOverTheRailsSpeedRange) {
    SpeedPuffs puffs;
    struct Case {
        float speed, fastness, strength;
    };
    // Resting speed 2, top speed 6; puffs begin a quarter of the way up.
    for (const Case& c :
         std::vector<Case>{{1, 0, 0}, {2, 0, 0}, {3, 0.25f, 0}, {4, 0.5f, 1 / 3.0f}, {6, 1, 1}, {9, 1, 1}}) {
        EXPECT_FLOAT_EQ(SpeedPuffs::Fastness(c.speed, 2, 6), c.fastness) << c.speed;
        EXPECT_NEAR(puffs.Strength(SpeedPuffs::Fastness(c.speed, 2, 6)), c.strength, 1e-5f) << c.speed;
    }
    EXPECT_FLOAT_EQ(SpeedPuffs::Fastness(5, 5, 5), 1) << "limits pinned together by a boost: full speed";
    EXPECT_FLOAT_EQ(SpeedPuffs::Fastness(0, 0, 0), 0);
}

TEST(SpeedPuffs, TrailTheCartsAtSpeedAndFadeOutAtRest) {
    engine::Input::Reset();
    GameWorld w;
    w.StartAndRestore();
    w.Train({1, 0, 0, 0});
    auto* puffs = w.world.FindFirstObjectOfType<SpeedPuffs>();
    ASSERT_TRUE(puffs && puffs->particles());
    engine::ParticleSystem& ps = *puffs->particles();
    w.RunFor(1);
    EXPECT_EQ(ps.particleCount() + puffs->lines()->particleCount(), 0) << "none at resting speed";

    // Quick taps on the open view, as a player speeding the train up.
    for (int tap = 0; tap < 12; ++tap) {
        engine::Input::Tap(glm::vec2(540, 1200));
        w.Step(6);
    }
    ASSERT_GT(ps.particleCount(), 5);
    EXPECT_GT(puffs->lines()->particleCount(), 0) << "speed lines stream past the carts";
    int fresh = 0;
    for (const engine::Particle& p : ps.particles()) {
        if (p.age > 2 * GameWorld::kFrame) continue;  // older ones stay where they were kicked up
        ++fresh;
        float nearest = 1e9f;
        for (auto& cart : w.carts().carts)
            nearest =
                std::min(nearest, glm::distance(ps.ParticleWorldPosition(p), cart->transform().position()));
        EXPECT_LT(nearest, 1.0f) << "a puff starts close behind a cart";
    }
    EXPECT_GT(fresh, 0);

    w.RunFor(3);
    EXPECT_FLOAT_EQ(w.carts().GetSpeed(), w.rails().GetCurrentRail()->properties.minSpeed);
    EXPECT_EQ(ps.particleCount() + puffs->lines()->particleCount(), 0)
        << "puffs and lines thin out and vanish once the train is back at rest";
}
