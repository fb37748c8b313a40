// Singleton<T>: look-up of the one active T, and replacement of a destroyed cached instance.
#include "core/singleton.h"

#include <gtest/gtest.h>

using Orvix::Utilities::Singleton;

namespace {

// Two unrelated component types, each deriving from Singleton of itself, so one being found can be
// checked against the other staying null. Each test builds a World before it creates objects,
// because GameObject::Create is given no world. It then compares what Instance() returns with the
// address of the component just added.
class Manager : public Singleton<Manager> {};
class Other : public Singleton<Other> {};

TEST(Singleton, NothingUntilOneExistsThenFindsIt) {
    engine::World world;
    world.CreateScene("Game");
    EXPECT_EQ(Manager::Instance(), nullptr);
    engine::GameObject& holder = engine::GameObject::Create("holder");
    auto& manager = holder.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &manager);
    EXPECT_EQ(Other::Instance(), nullptr);  // each T has its own cache
}

TEST(Singleton, InactiveObjectIsNotFound) {
    engine::World world;
    world.CreateScene("Game");
    engine::GameObject& holder = engine::GameObject::Create("holder");
    // Switched off before the component is added, so the Manager is never on an active object.
    holder.SetActive(false);
    holder.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(Singleton, FirstFoundStaysTheInstance) {
    engine::World world;
    world.CreateScene("Game");
    auto& first = engine::GameObject::Create("first").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    // Added after the look-up above has settled on the first one, so a newcomer must not displace
    // it.
    engine::GameObject::Create("second").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
}

TEST(Singleton, DestroyedInstanceIsReplacedByTheNextScenesOne) {
    engine::World world;
    Manager* built[2] = {};
    world.RegisterScene(
        "A", [&](engine::Scene&) { built[0] = &engine::GameObject::Create("a").AddComponent<Manager>(); });
    world.RegisterScene(
        "B", [&](engine::Scene&) { built[1] = &engine::GameObject::Create("b").AddComponent<Manager>(); });
    world.LoadScene("A");
    world.Step(1 / 60.f);
    // The builder fills this entry only when the scene is built, so null means it never ran.
    ASSERT_NE(built[0], nullptr);
    EXPECT_EQ(Manager::Instance(), built[0]);

    world.LoadScene("B");
    world.Step(1 / 60.f);
    ASSERT_NE(built[1], nullptr);
    EXPECT_EQ(Manager::Instance(), built[1]);
}

TEST(Singleton, CacheOfAnEndedWorldIsNotReturned) {
    {
        engine::World world;
        world.CreateScene("Game");
        engine::GameObject::Create("holder").AddComponent<Manager>();
        // This look-up fills the cache before the world ends at the brace; without it the last
        // check would prove nothing.
        ASSERT_NE(Manager::Instance(), nullptr);
    }
    engine::World world;
    EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
