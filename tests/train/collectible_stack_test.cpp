// Collectible stack: adding in real time, the wave from the outermost element in, removal and renumbering.
#include "train/collectible_stack_handler.h"

#include "platform/tween.h"
#include "platform/world.h"
#include "train/stack_object.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives a collectible stack in a bare world, with an anchor to follow and a small factory for its
// elements. Adding is spread over time, so the tests step the world before reading the list, the
// indices, the positions or the model scales. The list runs from the element at the anchor to the
// outermost one, and its indices must count up from 0 after every change.
struct StackTest : ::testing::Test {
    // Declared first because members are built in order, and the objects below are created while
    // this world exists.
    World world;
    GameObject& anchor = GameObject::Create("anchor");
    CollectibleStackHandler& stack = GameObject::Create("stack").AddComponent<CollectibleStackHandler>();
    int renumbered = 0;

    StackTest() {
        stack.initTransform = &anchor.transform();
        // The model is a separate child, so the wave's scaling can be read from it apart from the
        // element's own position.
        stack.stackObject = {"Element", [](GameObject& o) {
                                 auto& element = o.AddComponent<StackObject>();
                                 element.modelHolder =
                                     &GameObject::Create("model", &o.transform()).transform();
                             }};
        stack.OnStackListUpdated = [this] { ++renumbered; };
    }
    std::vector<int> Indices() {
        std::vector<int> out;
        // Reads the number each element holds, so a missed renumbering shows up.
        for (auto& e : stack.stackList) out.push_back(e->stackIndex());
        return out;
    }
};

TEST_F(StackTest, ThreeElementsTakeAQuarterSecondOfRealTimeEvenWhenTheGameIsPaused) {
    world.time().timeScale = 0;
    stack.AddCollectableAsync(3);
    EXPECT_EQ(stack.stackList.size(), 1u);
    world.StepFor(0.2f, 0.01f);
    EXPECT_EQ(stack.stackList.size(), 3u);
    EXPECT_TRUE(stack.adding());
    // The total is now 0.26 s, just past the quarter second. The third element was already there
    // at 0.2 s, but adding had not yet finished.
    world.StepFor(0.06f, 0.01f);
    EXPECT_FALSE(stack.adding());
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
    // One update for each element added.
    EXPECT_EQ(renumbered, 3);
}

TEST_F(StackTest, TheWaveStartsAtTheOutermostElement) {
    stack.isMexicanWaveOn = true;
    stack.AddCollectableAsync(3);
    world.StepFor(0.3f, 0.01f);
    ASSERT_FALSE(stack.adding());
    // Just after the wave: the outermost has begun to swell, the first waits 2/15 s.
    world.StepFor(0.03f, 0.01f);
    auto scale = [&](std::size_t i) { return stack.stackList[i]->modelHolder->localScale().x; };
    EXPECT_GT(scale(2), 1.0f);
    EXPECT_EQ(scale(0), 1.0f);
    world.StepFor(0.12f, 0.01f);
    EXPECT_GT(scale(1), 1.0f);
    world.StepFor(1.0f, 0.01f);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(scale(i), 1.0f, 1e-4);
}

TEST_F(StackTest, RemovalDestroysTheLastOrReleasesATail) {
    stack.AddCollectableAsync(4);
    world.StepFor(0.5f, 0.01f);
    ASSERT_EQ(stack.stackList.size(), 4u);
    // The reference turns false once its object is destroyed, which tells destruction from
    // release.
    Ref<StackObject> last = stack.stackList.back();
    stack.RemoveAtGivenIndexOfList(3);
    world.Step(0.01f);
    EXPECT_FALSE(last);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
    Ref<StackObject> second = stack.stackList[1];
    // Cuts from index 1 to the end, so elements 1 and 2 both leave the list and only 0 stays.
    stack.RemoveAtFromGivenIndexOfList(1);
    world.Step(0.01f);
    EXPECT_EQ(Indices(), (std::vector<int>{0}));
    EXPECT_TRUE(second);  // released, not destroyed
}

TEST_F(StackTest, ElementsTrailTheAnchorAlongTheWay) {
    stack.AddCollectableAsync(2);
    world.StepFor(0.3f, 0.01f);
    anchor.transform().SetPosition({5, 0, 0});
    world.StepFor(3.0f, 0.02f);
    EXPECT_NEAR(stack.stackList[0]->transform().position().x, 5, 1e-3);
    const glm::vec3 second = stack.stackList[1]->transform().position();
    EXPECT_NEAR(second.x, 5, 1e-3);
    // The second element trails by 1.2 along z, while sharing the anchor's x.
    EXPECT_NEAR(second.z, -1.2f, 1e-3);
}

}  // namespace
