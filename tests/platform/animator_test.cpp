// Animator: boolean parameters drive state changes, clips pose children, leaving a clip restores the pose.
#include "platform/animator.h"
#include "platform/debug_log.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A body with one child arm and a controller of two states, switched by one boolean. The world is
// declared first because members are initialised in order and the objects are created in it.
struct AnimatorFixture : ::testing::Test {
    World world;
    GameObject& body = GameObject::Create("body");
    GameObject& arm = GameObject::Create("arm", &body.transform());
    Animator* animator = nullptr;

    void SetUp() override {
        // A position other than zero, so a channel the clip leaves alone can be told from one
        // reset to zero.
        arm.transform().SetLocalPosition({0.3f, 1, 0});
        auto cheer = std::make_shared<AnimationClip>();
        cheer->name = "cheer";
        cheer->length = 1;
        cheer->Add("arm", TrackProperty::LocalEulerAngles,
                   {{0, {0, 0, 0}}, {0.5f, {0, 0, 150}}, {1, {0, 0, 0}}});
        // The empty path addresses the animator's own object, while "arm" names a child.
        cheer->Add("", TrackProperty::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1, {0, 0, 0}}});
        auto controller = std::make_shared<AnimatorController>();
        controller->states = {{"idle", nullptr, 1}, {"cheer", cheer, 1}};
        controller->bools = {{"screem", false}};
        // Both transitions have a blend duration of 0, so a changed boolean switches the state
        // fully in the next tick.
        controller->transitions = {{"idle", "cheer", {{"screem", true}}, 0},
                                   {"cheer", "idle", {{"screem", false}}, 0}};
        animator = &body.AddComponent<Animator>();
        animator->controller = controller;
    }
};

}  // namespace

TEST_F(AnimatorFixture, BoolSwitchesStatesAndTheClipPosesTheChild) {
    world.Step(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FALSE(animator->GetBool("screem"));

    animator->SetBool("screem", true);
    EXPECT_TRUE(animator->GetBool("screem"));
    // One tick both takes the transition and advances the new clip by 0.5 s, which lands on the
    // middle keys: 150 degrees and a height of 0.2.
    animator->Tick(0.5f);
    EXPECT_EQ(animator->currentState(), "cheer");
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 150, 0.5f);
    EXPECT_NEAR(body.transform().localPosition().y, 0.2f, 1e-4f);
    EXPECT_EQ(arm.transform().localPosition(), glm::vec3(0.3f, 1, 0));  // unanimated channel untouched

    animator->SetBool("screem", false);
    // The idle state has no clip to write a pose, so the zeros below come from restoring the pose
    // held before the clip.
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(body.transform().localPosition().y, 0, 1e-4f);

    // Once back at rest, the object is the game's again.
    body.transform().SetLocalPosition({5, 0, 0});
    // If the animator still wrote the rest pose each tick, this one would pull the body back to
    // the origin.
    animator->Tick(0.1f);
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(5, 0, 0));
}

TEST_F(AnimatorFixture, UnseenWorldLeavesThePoseButKeepsTheParameters) {
    world.SetDrawn(false);
    animator->SetBool("screem", true);
    // Half a second would bring the clip to its peak if it were applied, so the untouched pose
    // shows that nothing is written while the world is not drawn.
    world.StepFor(0.5f, 0.05f);
    EXPECT_TRUE(animator->GetBool("screem"));
    EXPECT_EQ(arm.transform().localEulerAngles(), glm::vec3(0));
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(0));
}

TEST_F(AnimatorFixture, LoopingClipWrapsAround) {
    animator->SetBool("screem", true);
    animator->Tick(0.0f);
    // A time of 1.25 wraps to 0.25, halfway to the middle key, so the arm is near 75 degrees. The
    // wide bounds rule out both the rest pose and the peak.
    animator->Tick(1.25f);  // 0.25 s into the second cycle
    const float z = arm.transform().localEulerAngles().z;
    EXPECT_GT(z, 10);
    EXPECT_LT(z, 140);
}

TEST_F(AnimatorFixture, CrossFadeBlendsBetweenStates) {
    // The controller is copied before it is edited, so the blend time is changed on this test's
    // own object. Transition 0 is the one from idle to cheer.
    auto controller = std::make_shared<AnimatorController>(*animator->controller);
    controller->transitions[0].blendDuration = 1.0f;
    animator->controller = controller;
    animator->SetBool("screem", true);
    animator->Tick(0.0f);
    animator->Tick(0.5f);  // cheer samples 150 degrees, half blended from the rest pose
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 75, 1.0f);
}

TEST_F(AnimatorFixture, AnimatedChildDestroyedMidClipIsLeftOut) {
    animator->SetBool("screem", true);
    animator->Tick(0.0f);
    animator->Tick(0.25f);
    Destroy(arm);
    // This step advances the animator too, so its 0.1 s is part of the 0.6 s reached below.
    world.Step(0.1f);
    animator->Tick(0.25f);  // 0.6 s in: the body still moves, the arm is gone
    // At 0.6 s the clip is 0.2 of the way from the middle key to the last. Easing gives 3 * 0.04 -
    // 2 * 0.008 = 0.104, which leaves 0.896 of the height.
    EXPECT_NEAR(body.transform().localPosition().y, 0.2f * 0.896f, 1e-3f);
}

TEST_F(AnimatorFixture, UnknownParameterWarnsOnceAndReadsFalse) {
    Debug::StartCapture();
    animator->SetBool("jump", true);
    animator->SetBool("jump", true);
    const auto lines = Debug::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "Parameter 'jump' does not exist.");
    // Read after the capture has ended, so only the two SetBool calls count towards the single
    // warning.
    EXPECT_FALSE(animator->GetBool("jump"));
}

TEST(AnimationTrack, HoldsEndsAndEasesBetweenKeys) {
    AnimationTrack track{"", TrackProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {2, 0, 0}}}};
    EXPECT_EQ(track.Evaluate(-1).x, 0);
    EXPECT_EQ(track.Evaluate(5).x, 2);
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f).x, 1);
    // Easing a quarter of the way gives 0.15625 * 2 = 0.3125, where a straight line would give
    // 0.5.
    EXPECT_LT(track.Evaluate(0.25f).x, 0.5f);  // eased, not linear
    EXPECT_EQ(AnimationTrack{}.Evaluate(1), glm::vec3(0));
}

TEST(Animator, WithoutControllerDoesNothing) {
    World world;
    auto& a = GameObject::Create("x").AddComponent<Animator>();
    a.SetBool("screem", true);
    a.Tick(1);
    // Without a controller there is no state to name, so the name is empty, and both a direct tick
    // and a world step must cope with that.
    EXPECT_EQ(a.currentState(), "");
    world.Step(0.1f);
}
