// Particle effects: emission by rate and bursts, the play/stop state, one-shots finishing, start size.
#include "platform/particles.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives a ParticleSystem through simulated time and checks how many particles live and whether it
// counts as playing, emitting or stopped. Each test starts from a system that is idle until
// Play(), emits 10 particles a second and lets each live 1 s, then changes the settings it is
// about. Results are read from the system after stepping the world, so the expected counts follow
// from rate, bursts, lifetime and elapsed time.
struct ParticlesFixture : ::testing::Test {
    World world;
    // Must stay declared after world: members are initialised in order, and Make() creates an
    // object that needs the world to exist.
    ParticleSystem& ps = Make();

    // Each call builds a separate object, so a test can ask for a second system. The fixed seed
    // keeps runs repeatable.
    ParticleSystem& Make() {
        auto& p = GameObject::Create("fx").AddComponent<ParticleSystem>();
        p.randomSeed = 7;
        p.main.playOnAwake = false;
        p.main.startLifetime = 1.0f;
        p.emission.rateOverTime = 10;
        return p;
    }
    void Run(float seconds) { world.StepFor(seconds, 0.02f); }
};

}  // namespace

TEST_F(ParticlesFixture, EmitsAtItsRateOnlyWhilePlaying) {
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Run(0.5f);
    // 10 per second for 0.5 s gives 5, and none has reached its 1 s lifetime. The tolerance of 1
    // covers where emission falls between steps.
    EXPECT_NEAR(ps.particleCount(), 5, 1);
    Run(2.0f);  // lifetime 1 s: steady state is rate x lifetime
    EXPECT_NEAR(ps.particleCount(), 10, 1);
}

TEST_F(ParticlesFixture, StopEndsPlayingAtOnceAndStoppedWhenTheLastParticleDies) {
    ps.Play();
    Run(0.5f);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped());  // its particles still fly
    const int alive = ps.particleCount();
    Run(0.3f);
    EXPECT_LE(ps.particleCount(), alive);
    // Now 1.3 s after Stop(), longer than the 1 s lifetime, so even the youngest particle has
    // died.
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());

    ps.Play();
    Run(0.2f);
    // Clearing removes the live particles at once, so the system is stopped without another step.
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticlesFixture, OneShotPlaysUntilItsLastParticleIsGone) {
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.emission.rateOverTime = 0;
    // Each burst is a time and a count: 12 at the start and 3 more at 0.25 s.
    ps.emission.bursts = {{0.0f, 12}, {0.25f, 3}};
    ps.Play();
    Run(0.1f);
    EXPECT_EQ(ps.particleCount(), 12);
    Run(0.3f);
    EXPECT_EQ(ps.particleCount(), 15);
    Run(0.3f);  // past the duration: no more emission, but still playing while particles live
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // At 1.7 s the second burst, born at 0.25 s, is past its end at 1.25 s.
    Run(1.0f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticlesFixture, LoopingBurstsRepeatEveryCycle) {
    ps.main.duration = 1.0f;
    // Longer than the run, so nothing dies and the count is the total emitted: 3 bursts of 4.
    ps.main.startLifetime = 10.0f;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0.0f, 4}};
    ps.Play();
    Run(2.5f);
    EXPECT_EQ(ps.particleCount(), 12);  // at 0, 1 and 2 s
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticlesFixture, StartSizeMultiplierScalesNewParticlesOnly) {
    ps.main.startSize = 0.5f;
    ps.Play();
    Run(0.3f);
    const int before = ps.particleCount();
    ps.main.startSizeMultiplier = 3;
    Run(0.3f);
    // Without a newer particle, back() would be one from before the change.
    ASSERT_GT(ps.particleCount(), before);
    EXPECT_FLOAT_EQ(ps.particles().front().size, 0.5f);
    EXPECT_FLOAT_EQ(ps.particles().back().size, 1.5f);
}

TEST_F(ParticlesFixture, PlayOnAwakeAndChildrenFollowTheParent) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform()).AddComponent<ParticleSystem>();
    child.main.playOnAwake = false;
    auto& root = parent.AddComponent<ParticleSystem>();  // playOnAwake by default
    // Starting on awake does not carry the child along, while the explicit Play() below does.
    world.Step(0.02f);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    root.Stop();
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    root.Stop(false);
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying());
}

TEST_F(ParticlesFixture, GravityPullsParticlesDownAndMaxParticlesCaps) {
    ps.main.gravityModifier = 1;
    // With no speed of their own, the particles can get below zero through gravity alone.
    ps.main.startSpeed = 0.0f;
    ps.main.maxParticles = 3;
    ps.emission.rateOverTime = 100;
    ps.Play();
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 3);
    for (const auto& p : ps.particles()) EXPECT_LT(p.position.y, 0);
}

TEST_F(ParticlesFixture, UnseenWorldMakesNoParticlesButPlayStateFollowsEmission) {
    world.SetDrawn(false);
    ps.Play();
    Run(0.5f);
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isEmitting()) << "a looping effect plays on unseen";

    // A one-shot ends with its emission, as it has no particles to wait for.
    ParticleSystem& once = Make();
    once.main.loop = false;
    once.main.duration = 0.5f;
    once.emission.bursts = {{0.0f, 12}};
    once.Play();
    Run(0.4f);
    EXPECT_TRUE(once.isPlaying());
    // At 0.6 s the 0.5 s duration is over. Drawn particles would have kept it playing up to 1 s.
    Run(0.2f);
    EXPECT_TRUE(once.isStopped());
    EXPECT_EQ(once.particleCount(), 0);
}
