// Camera conversions between world, viewport and screen space.
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Places one tagged camera at (0, 10, -10) looking at the origin on a 1080 by 1920 screen, then
// checks its conversions against hand-worked values. That setup runs before each test and fixes
// the numbers, such as a screen centre of (540, 960). The tests find the camera, project world
// points, and go back from screen to world by ray and by depth.
struct CameraFixture : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        cam = &go.AddComponent<Camera>();
        go.transform().SetPosition({0, 10, -10});
        go.transform().LookAt({0, 0, 0});
    }
};
}  // namespace

TEST_F(CameraFixture, MainFindsTheTaggedCamera) {
    EXPECT_EQ(Camera::main(), cam);
    // Only an enabled camera of an active object, tagged as the main one, counts.
    GameObject& other = GameObject::Create("Other");
    other.tag = "MainCamera";
    auto& second = other.AddComponent<Camera>();
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().SetActive(true);
    cam->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera is still disabled here, so restoring the tag leaves a single candidate.
    cam->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraFixture, LookedAtPointIsAtTheViewportCentre) {
    const glm::vec3 v = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    // z is the distance ahead of the camera: sqrt(10 * 10 + 10 * 10), about 14.14.
    EXPECT_NEAR(v.z, std::sqrt(200.0f), 1e-3f);
}

TEST_F(CameraFixture, RightAndUpInTheWorldAreRightAndUpOnScreen) {
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 540.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 1}).y, 960.0f);  // farther away reads higher on screen
}

TEST_F(CameraFixture, RayThroughAProjectedPointHitsIt) {
    const glm::vec3 target(2, 0, 3);
    const glm::vec3 screen = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
    // Solves origin.y + t * direction.y = 0, the ground plane that target lies on.
    const float t = -ray.origin.y / ray.direction.y;
    const glm::vec3 hit = ray.GetPoint(t);
    EXPECT_NEAR(hit.x, target.x, 1e-3f);
    EXPECT_NEAR(hit.z, target.z, 1e-3f);
    // Needs the whole screen point, because its z holds the depth that the ray does without.
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(screen) - target), 0.0f, 1e-3f);
}
