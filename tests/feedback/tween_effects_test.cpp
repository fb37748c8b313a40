// Tween shortcuts and camera effects: the fancy jump's timeline, value tweens from their call-time start,
// the shake's fade and restart, and the billboards' orientation.
#include "feedback/billboard_ui.h"
#include "feedback/camera_shake.h"
#include "feedback/look_at_camera.h"
#include "feedback/tween_shortcuts.h"
#include "platform/camera.h"
#include "platform/camera_rig.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

using Orvix::Utilities::TweenShortcuts;

namespace {

// The tests drive tweens, camera shake, camera rig and billboards with a fixed frame, so that a
// value can be predicted from the time stepped. Most tweens are given a linear ease and checked
// halfway, where the expected value is the mean of start and end. Each test has its own world, and
// objects created while it exists are moved by stepping it. Tolerances allow for the last frame
// falling slightly before or after the wanted moment.
constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(TweenShortcuts, FancyJumpLandsOnItsEndWithItsOwnScaleAndLean) {
    engine::World world;
    engine::Transform& t = engine::GameObject::Create("jumper").transform();
    // Scale and turn differ from the defaults, so a jump that ended at unit scale or without
    // rotation would be caught.
    t.SetLocalScale(glm::vec3(2));
    t.SetLocalEulerAngles(glm::vec3(0, 30, 0));
    engine::Sequence jump = TweenShortcuts::DOFancyJump(t, glm::vec3(4, 0, 0), 1, 2, 0.8f, 1.25f);
    // A jump of 2 s lasts 3.2 s in all, because the squashes around the arc add 1.2 s. The first
    // 0.6 s of that come before take-off, so one second in is 0.4 s into the arc.
    EXPECT_NEAR(jump.Duration(), 3.2f, 1e-4f);
    world.StepFor(1.0f, kFrame);  // 0.4 s into the arc
    EXPECT_GT(t.position().y, 0.5f) << "in the air";
    // remainder folds the angle into -180 to 180, so a lean read back as 345 degrees counts as
    // -15.
    EXPECT_NEAR(std::remainder(t.localEulerAngles().z, 360.0f), -15, 0.5f) << "leaning forward, toward +x";
    // Together with the first second this makes 3.3 s, just past the end of the sequence.
    world.StepFor(2.3f, kFrame);
    ExpectNear(t.position(), glm::vec3(4, 0, 0));
    ExpectNear(t.localScale(), glm::vec3(2));
    ExpectNear(t.localEulerAngles(), glm::vec3(0, 30, 0), 0.05f);
}

TEST(TweenShortcuts, FancyJumpEdgeCases) {
    struct Case {
        const char* what;
        glm::vec3 end;
        float bump, stretch;
    };
    // Unit bump and stretch keep a unit scale; jumping on the spot leans nowhere.
    for (const Case& c :
         {Case{"unit squash", glm::vec3(3, 0, 1), 1, 1}, Case{"on the spot", glm::vec3(0), 0.7f, 1.4f}}) {
        SCOPED_TRACE(c.what);
        engine::World world;
        engine::Transform& t = engine::GameObject::Create("jumper").transform();
        TweenShortcuts::DOFancyJump(t, c.end, 1, 0.5f, c.bump, c.stretch);
        // The extremes start outside the scales expected here, so the first frame replaces them.
        float minY = 10, maxY = 0, maxLean = 0;
        // 120 frames are 2 s, enough to cover the whole of a 0.5 s jump with its squashes.
        for (int i = 0; i < 120; ++i) {
            world.Step(kFrame);
            minY = std::min(minY, t.localScale().y);
            maxY = std::max(maxY, t.localScale().y);
            const glm::vec3 e = t.localEulerAngles();
            maxLean = std::max(
                {maxLean, std::abs(std::remainder(e.x, 360.0f)), std::abs(std::remainder(e.z, 360.0f))});
        }
        // The value comes straight from the table, so the exact comparison is sound; it picks the
        // case without any squash.
        if (c.bump == 1) {
            EXPECT_NEAR(minY, 1, 1e-4f);
            EXPECT_NEAR(maxY, 1, 1e-4f);
            EXPECT_GT(maxLean, 1.0f);
        } else {
            EXPECT_LT(minY, 0.9f) << "the squash still plays";
            EXPECT_NEAR(maxLean, 0, 1e-3f);
        }
    }
}

TEST(TweenShortcuts, ValueTweensStartFromTheValueAtTheCall) {
    engine::World world;
    engine::GameObject& o = engine::GameObject::Create("o");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->blendShapes.resize(2);
    auto& skin = o.AddComponent<engine::SkinnedMeshRenderer>();
    skin.sharedMesh = mesh;
    skin.SetBlendShapeWeight(1, 20);
    engine::Tween shape =
        TweenShortcuts::DOBlendShape(skin, 1, 100, 1).SetDelay(0.5f).SetEase(engine::Ease::Linear);
    skin.SetBlendShapeWeight(1, 60);  // changed after the call: the tween still starts from 20
    world.StepFor(1.0f, kFrame);
    // The 0.5 s delay leaves half of the one-second tween: 20 + (100 - 20) * 0.5 = 60. Had the
    // start been read when the delay ended, it would be 60 + (100 - 60) * 0.5 = 80.
    EXPECT_NEAR(skin.GetBlendShapeWeight(1), 60, 2.0f);
    TweenShortcuts::DOBlendShape(skin, 0, 50, 0, 1).SetEase(engine::Ease::Linear);
    // No frame has passed since the call, so the 50 can only have been written by the call itself.
    EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), 50) << "the from form sets its start at once";

    engine::GameObject& ui = engine::GameObject::Create("ui");
    auto& image = ui.AddComponent<engine::Image>();
    image.color = engine::Color(1, 0, 0, 1);
    TweenShortcuts::DOAlpha(image, 0, 1).SetEase(engine::Ease::Linear);
    world.StepFor(0.5f, kFrame);
    image.color = engine::Color(0, 0, 1, image.color.a);  // a new colour meanwhile is kept
    world.StepFor(0.1f, kFrame);
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(0, 0, 1));
    // After 0.6 s of a fade from 1 to 0, 0.4 is left. The tween must write alpha alone, or the
    // blue set meanwhile would be lost.
    EXPECT_NEAR(image.color.a, 0.4f, 0.03f);

    engine::GameObject& rig = engine::GameObject::Create("rig");
    auto& body = rig.AddComponent<engine::OrbitalFollow>();
    auto& aim = rig.AddComponent<engine::GroupTargetAim>();
    body.followOffset = glm::vec3(0, 2, -4);
    TweenShortcuts::DOCameraOffSet(body, glm::vec3(0, 4, -8), 1).SetEase(engine::Ease::Linear);
    TweenShortcuts::DOCameraAimOffSet(aim, glm::vec3(0, 1, 0), 1).SetEase(engine::Ease::Linear);
    world.StepFor(0.5f, kFrame);
    // Halfway from (0, 2, -4) to (0, 4, -8).
    ExpectNear(body.followOffset, glm::vec3(0, 3, -6), 0.05f);
    ExpectNear(aim.trackedObjectOffset, glm::vec3(0, 0.5f, 0), 0.02f);
    // Both camera tweens still have half a second to run when their components go away.
    engine::Destroy(rig);
    world.StepFor(1.0f, kFrame);  // the stage is gone: the tween stops writing, nothing crashes
}

namespace {
struct ShakeRig {
    // The world comes first because members are initialised in this order and the ones below
    // create objects in it.
    engine::World world;
    engine::GameObject& object = engine::GameObject::Create("rig");
    engine::CameraNoise& noise = object.AddComponent<engine::CameraNoise>();
    Orvix::Utilities::CameraShake& shake = object.AddComponent<Orvix::Utilities::CameraShake>();
    int completions = 0;
    ShakeRig() {
        // The first frame lets the shake start and silence the noise before a test reads it.
        world.Step(kFrame);
        shake.OnComplete = [this] { ++completions; };
    }
    void Run(float s) { world.StepFor(s, kFrame); }
};
}  // namespace

TEST(CameraShake, SmoothFadesNonSmoothHoldsThenBothStop) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        ShakeRig r;
        EXPECT_EQ(r.noise.amplitudeGain, 0) << "quiet until shaken";
        r.shake.Shake(2, 3, 1, smooth);
        EXPECT_EQ(r.noise.frequencyGain, 3);
        r.Run(0.5f);
        // Halfway through one second a smooth shake has fallen from 2 to 1, while the other still
        // holds 2.
        EXPECT_NEAR(r.noise.amplitudeGain, smooth ? 1.0f : 2.0f, 0.05f);
        r.Run(0.6f);
        EXPECT_EQ(r.noise.amplitudeGain, 0);
        // The frequency returns to 1 and not to 0; it is the amplitude of 0 that keeps the camera
        // still.
        EXPECT_EQ(r.noise.frequencyGain, 1);
        EXPECT_EQ(r.completions, 1);
    }
}

TEST(CameraShake, ASecondShakeRestartsAndDisablingStopsWithoutCompletion) {
    ShakeRig r;
    r.shake.Shake(1, 1, true);
    r.Run(0.8f);
    // The short form takes intensity and duration. The first shake would have ended at 1.0 s, and
    // this one runs from 0.8 to 2.8 s, so the check at 1.8 s finds 4 faded to 2.
    r.shake.Shake(4, 2, true);
    r.Run(1.0f);
    EXPECT_NEAR(r.noise.amplitudeGain, 2, 0.1f) << "halfway through the new shake, from the new intensity";
    EXPECT_EQ(r.completions, 0) << "the replaced shake never completes";
    r.shake.SetEnabled(false);
    EXPECT_EQ(r.noise.amplitudeGain, 0);
    // Two seconds are more than the one still left, so a completion that was merely postponed
    // would be counted.
    r.Run(2.0f);
    EXPECT_EQ(r.completions, 0);
}

TEST(CameraRig, NoiseShakesAroundTheBodyPlacementWithoutDrifting) {
    engine::World world;
    engine::GameObject& target = engine::GameObject::Create("target");
    engine::GameObject& rig = engine::GameObject::Create("rig");
    auto& body = rig.AddComponent<engine::FollowAtOffset>();
    body.follow = &target.transform();
    body.followOffset = glm::vec3(0, 5, -5);
    rig.AddComponent<engine::SingleTargetAim>().lookAt = &target.transform();
    auto& noise = rig.AddComponent<engine::CameraNoise>();
    // The noise is silenced first so that the undisturbed placement can be checked: the target is
    // at the origin, so the rig stands at the offset itself.
    noise.amplitudeGain = 0;
    rig.AddComponent<engine::CameraRig>();
    world.Step(kFrame);
    ExpectNear(rig.transform().position(), glm::vec3(0, 5, -5));
    ExpectNear(rig.transform().forward(), glm::normalize(glm::vec3(0, -5, 5)));
    noise.amplitudeGain = 5;
    float moved = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kFrame);
        // The distance is taken from the fixed placement on each frame, so offsets that added up
        // from frame to frame would run past the upper bound.
        moved = std::max(moved, glm::length(rig.transform().position() - glm::vec3(0, 5, -5)));
    }
    EXPECT_GT(moved, 0.05f);
    EXPECT_LT(moved, 1.0f);
    noise.amplitudeGain = 0;
    // One frame without noise must bring the rig back, which works only if the offset is laid over
    // the body's placement and never stored in it.
    world.Step(kFrame);
    ExpectNear(rig.transform().position(), glm::vec3(0, 5, -5));
}

TEST(Billboards, FaceTheWayTheCameraFaces) {
    engine::World world;
    engine::GameObject& cam = engine::GameObject::Create("cam");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition(glm::vec3(0, 10, -10));
    cam.transform().LookAt(glm::vec3(0));
    engine::GameObject& board = engine::GameObject::Create("board");
    // Off to the side, facing the camera's position and facing along its view are different
    // directions; the board must take the second.
    board.transform().SetPosition(glm::vec3(5, 0, 3));
    board.AddComponent<Orvix::Utilities::BillboardUI>();
    engine::GameObject& once = engine::GameObject::Create("once");
    once.AddComponent<LookAtCamera>();
    world.Step(kFrame);
    ExpectNear(board.transform().forward(), cam.transform().forward());
    ExpectNear(once.transform().forward(), cam.transform().forward());
    // Turning the camera separates the two: the board follows on the next frame, while the other
    // keeps the direction it took at the start.
    cam.transform().LookAt(glm::vec3(3, 0, 0));
    world.Step(kFrame);
    ExpectNear(board.transform().forward(), cam.transform().forward());
    EXPECT_GT(glm::length(once.transform().forward() - cam.transform().forward()), 0.01f)
        << "turned once only";
}
