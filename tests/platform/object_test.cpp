// Scene objects, components, lifecycle order and weak references.
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Object, Smoke) {
    World world;
    GameObject& a = GameObject::Create("a");
    EXPECT_EQ(a.name, "a");
}
