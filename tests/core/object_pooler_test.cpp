// ObjectPooler and ParticlePooler: registration, the oldest-first cycle, unknown tags, finished effects.
#include "core/object_pooler.h"
#include "core/particle_pooler.h"
#include "platform/debug_log.h"
#include "platform/particles.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using Orvix::Utilities::ObjectPooler;
using Orvix::Utilities::ParticlePooler;

namespace {

// A fixed step makes the timings below repeatable: 0.45 s is 27 frames and 0.55 s is 33.
constexpr float kFrame = 1.0f / 60.0f;

// The builder adds nothing, since the pool tests only compare object identity, activity and
// placement.
const engine::Template kCoin{"Coin", [](engine::GameObject&) {}};

// Builds a short effect. It emits for 0.2 s and its particles live 0.1 s, so without looping it is
// over after about 0.3 s, well before the first check at 0.5 s. With playOnAwake off, it can only
// be playing because Spawn started it. The loop flag is captured by value because the builder is
// run after this function has returned.
engine::Template Effect(bool loop) {
    return {"Effect", [loop](engine::GameObject& o) {
                auto& ps = o.AddComponent<engine::ParticleSystem>();
                ps.main.loop = loop;
                ps.main.duration = 0.2f;
                ps.main.startLifetime = engine::MinMax(0.1f);
                ps.main.playOnAwake = false;
            }};
}

// Gives each test both poolers with nothing registered. The two pointers refer to components of
// objects living in the world, so they are good only as long as it is.
class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() {
        world.CreateScene("Game");
        pooler = &engine::GameObject::Create("Pooler").AddComponent<ObjectPooler>();
        particles = &engine::GameObject::Create("Particles").AddComponent<ParticlePooler>();
    }
    engine::World world;
    ObjectPooler* pooler;
    ParticlePooler* particles;
};

TEST_F(PoolFixture, HandsOutOldestFirstInACycle) {
    pooler->AddToPool("Coin", kCoin, 3);
    // Registration builds the objects up front as inactive children of the pooler.
    for (auto& child : pooler->gameObject().children()) EXPECT_FALSE(child->activeSelf());
    engine::GameObject* got[4];
    // The loop variable is a reference to the array slot, so the assignment fills got itself.
    for (auto*& g : got) g = pooler->Spawn("Coin", glm::vec3(1, 2, 3));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    // Three objects serve four spawns, so the fourth call gets the first object again although it
    // is still active and was not given back.
    EXPECT_EQ(got[3], got[0]);
    EXPECT_TRUE(got[0]->activeSelf());
    EXPECT_EQ(got[0]->transform().position(), glm::vec3(1, 2, 3));
    // Handing an object out does not shrink the pool, which is what lets the cycle go on without a
    // return call.
    EXPECT_EQ(pooler->PoolDictionary.at("Coin").size(), 3u);
}

// The two sizes differ so that the result tells which registration won. The child count shows that
// the skipped one built no objects either.
TEST_F(PoolFixture, DuplicateTagWarnsOnceAndKeepsTheFirstPool) {
    pooler->AddToPool("MoneyIcon", kCoin, 100);
    // Starts after the first registration, so the single expected line belongs to the second.
    engine::Debug::StartCapture();
    pooler->AddToPool("MoneyIcon", kCoin, 5);
    const auto lines = engine::Debug::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].message, "Pooler: \"MoneyIcon\" Tag has already exists! Skipped.");
    EXPECT_EQ(pooler->PoolDictionary.at("MoneyIcon").size(), 100u);
    EXPECT_EQ(pooler->gameObject().children().size(), 100u);
}

TEST_F(PoolFixture, UnknownTagOrEmptyPoolGivesNothingFromEveryForm) {
    // A pool of size zero is registered under its tag but has no oldest object to hand out, a
    // different path from an unknown tag with the same null result.
    pooler->AddToPool("Empty", kCoin, 0);
    engine::Transform& parent = engine::GameObject::Create("Parent").transform();
    for (const char* tag : {"Missing", "Empty"}) {
        EXPECT_EQ(pooler->Spawn(tag, glm::vec3(1)), nullptr);
        EXPECT_EQ(pooler->Spawn(tag, glm::vec3(1), glm::quat(1, 0, 0, 0)), nullptr);
        EXPECT_EQ(pooler->Spawn(tag, &parent), nullptr);
        EXPECT_EQ(pooler->Spawn(tag, glm::vec3(1), &parent), nullptr);
        EXPECT_EQ(pooler->Spawn(tag, glm::vec3(1), glm::quat(1, 0, 0, 0), &parent), nullptr);
    }
    // Opened only now, so whatever the object pooler logged in the loop is not counted.
    engine::Debug::StartCapture();
    EXPECT_EQ(particles->Spawn("Missing", glm::vec3(0)), nullptr);
    const auto lines = engine::Debug::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "\"Missing\" tag doesn't exist!");
}

// The parent is both moved and turned, so a position wrongly taken as local would show: (3, 4, 5)
// would come out turned and shifted by 10 along x.
TEST_F(PoolFixture, ParentedSpawnsKeepTheWorldPlacementAndFaceTheParentsWay) {
    pooler->AddToPool("Coin", kCoin, 2);
    engine::Transform& parent = engine::GameObject::Create("Parent").transform();
    parent.SetPosition(glm::vec3(10, 0, 0));
    parent.SetEulerAngles(glm::vec3(0, 90, 0));

    // With no position given, the object takes the parent's own position.
    engine::GameObject* onParent = pooler->Spawn("Coin", &parent);
    EXPECT_EQ(onParent->transform().parent(), &parent);
    EXPECT_NEAR(glm::distance(onParent->transform().position(), glm::vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(onParent->transform().forward(), parent.forward()), 0, 1e-4f);

    // The pool holds two objects, so this is not the one placed above.
    engine::GameObject* placed = pooler->Spawn("Coin", glm::vec3(3, 4, 5), &parent);
    EXPECT_EQ(placed->transform().parent(), &parent);
    EXPECT_NEAR(glm::distance(placed->transform().position(), glm::vec3(3, 4, 5)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(placed->transform().forward(), parent.forward()), 0, 1e-4f);
}

TEST_F(PoolFixture, ConfiguredPoolsAreRegisteredWhenThePoolerWakes) {
    // The batch holds back waking until it is closed, so Pools can be filled first. Waking is what
    // registers the entries, and it would find an empty list if it ran inside AddComponent.
    world.BeginAwakeBatch();
    auto& configured = engine::GameObject::Create("Configured").AddComponent<ObjectPooler>();
    configured.Pools = {{"FloatingText", kCoin, 4}, {"Other", kCoin, 2}};
    world.EndAwakeBatch();
    EXPECT_EQ(configured.PoolDictionary.at("FloatingText").size(), 4u);
    EXPECT_EQ(configured.PoolDictionary.at("Other").size(), 2u);
}

// The last argument asks for finished effects to be switched off. Three effects separate the
// conditions: finished with the flag, looping with the flag, and finished without it. Only the
// first may go inactive.
TEST_F(PoolFixture, FinishedOneShotEffectIsSwitchedOffLoopingOneIsNot) {
    particles->AddToPool("Burst", Effect(false), 1, true);
    particles->AddToPool("Loop", Effect(true), 1, true);
    particles->AddToPool("Kept", Effect(false), 1, false);
    engine::ParticleSystem* burst = particles->Spawn("Burst", glm::vec3(0));
    engine::ParticleSystem* loop = particles->Spawn("Loop", glm::vec3(0));
    engine::ParticleSystem* kept = particles->Spawn("Kept", glm::vec3(0));
    // The spawns return null on failure, so the test must stop here before it uses them.
    ASSERT_TRUE(burst && loop && kept);
    EXPECT_TRUE(burst->isPlaying());
    world.StepFor(0.45f, kFrame);
    EXPECT_TRUE(burst->isStopped());
    EXPECT_TRUE(burst->gameObject().activeSelf());  // the first check is at 0.5 s
    // Brings the total to 0.55 s, just past the first check, which finds the burst stopped.
    world.StepFor(0.1f, kFrame);
    EXPECT_FALSE(burst->gameObject().activeSelf());
    // Five more seconds show that later checks leave the other two active as well.
    world.StepFor(5.0f, kFrame);
    EXPECT_TRUE(loop->gameObject().activeSelf());
    EXPECT_TRUE(kept->gameObject().activeSelf());
}

}  // namespace
