// The screenshot path end to end: the demo scene rendered offscreen under a virtual display, read back as
// PNG.
#include "platform/gl/screenshot.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/world.h"

#include "support/demo_scene.h"
#include "support/process.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace engine;

namespace {

using testing_support::OnPath;

// The binary runs itself: the parent test starts a child under a virtual display with
// LOOPLINE_SHOT_OUT naming a PNG, and the child test, finding that variable set, renders the demo
// scene there. The parent then checks the picture's size, its spread of colours and the pixels
// where its own run of the scene, stepped without GL, puts a cart. Both runs use these constants,
// since the cart is only found if time, step and size agree.
constexpr int kWidth = 360, kHeight = 640;
constexpr float kSeconds = 0.5f, kFrame = 1.0f / 60.0f;

struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    glm::vec3 At(int x, int y) const {
        // Three bytes a pixel, rows from the top. Nothing is checked here, so x and y must lie
        // inside the picture.
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * w + x) * 3;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

}  // namespace

// Runs inside the virtual display, started by the test below.
TEST(ScreenshotChild, RenderDemoScene) {
    const char* out = std::getenv("LOOPLINE_SHOT_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of Screenshot.DemoSceneShowsItsObjects";
    World world;
    testing_support::LoadDemoScene(world);
    gl::ScreenshotOptions o;
    o.file = out;
    o.seconds = kSeconds;
    o.frameTime = kFrame;
    o.width = kWidth;
    o.height = kHeight;
    o.shaderFolder = fs::path(LOOPLINE_TEST_ASSETS) / "shaders";
    ASSERT_EQ(gl::RenderScreenshot(world, o), gl::FrontEndResult::Ok);
}

TEST(Screenshot, DemoSceneShowsItsObjects) {
    // With the variable set this process is a child, and starting another would nest runs.
    if (std::getenv("LOOPLINE_SHOT_OUT")) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto png = testing_support::ChildReport("shot", ".png");
    const auto child =
        testing_support::RunSelfUnderXvfb("LOOPLINE_SHOT_OUT", png, "ScreenshotChild.RenderDemoScene");
    ASSERT_EQ(child.status, 0) << child.command;

    Image img;
    int channels = 0;
    // The last argument forces three channels whatever the PNG holds, which At relies on.
    img.data.reset(stbi_load(png.string().c_str(), &img.w, &img.h, &channels, 3));
    fs::remove(png);
    ASSERT_TRUE(img.data) << "the PNG does not read back";
    ASSERT_EQ(img.w, kWidth);
    ASSERT_EQ(img.h, kHeight);

    // Not blank: plenty of distinct colours.
    std::set<int> colours;
    for (int y = 0; y < img.h; y += 4)
        for (int x = 0; x < img.w; x += 4) {
            // Each channel is cut to 0..31 and packed into its own five bits, so tiny shading
            // differences do not count as new colours.
            const glm::vec3 c = img.At(x, y) * 31.0f;
            colours.insert(static_cast<int>(c.x) * 1024 + static_cast<int>(c.y) * 32 + static_cast<int>(c.z));
        }
    EXPECT_GT(colours.size(), 60u);

    // Where the same scene, run the same way without GL, puts the head cart, the picture shows its violet.
    World world;
    testing_support::LoadDemoScene(world);
    // The camera projects to this size, so it must match the picture's before the point is asked
    // for.
    Screen::SetSize(kWidth, kHeight);
    world.StepFor(kSeconds, kFrame);
    GameObject* head = world.Find("DemoCart6");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    const glm::vec3 body = head->transform().Find("Body")->position();
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(body + glm::vec3(0, 0.2f, 0));
    // Screen y counts up from the bottom, picture rows down from the top: y 0 is row 639.
    const int cx = static_cast<int>(screen.x), cy = kHeight - 1 - static_cast<int>(screen.y);
    ASSERT_TRUE(cx >= 0 && cx < kWidth && cy >= 0 && cy < kHeight) << cx << "," << cy;
    int violet = 0;
    // A 7 by 7 patch, 49 pixels, of which more than 20 must be violet, so edges and shading may
    // spoil some.
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            const glm::vec3 c = img.At(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
            violet += c.z > c.y + 0.12f && c.x > c.y + 0.05f;
        }
    EXPECT_GT(violet, 20) << "no violet cart at " << cx << "," << cy;

    // The ground near the bottom corner is green.
    const glm::vec3 ground = img.At(20, kHeight - 20);
    EXPECT_GT(ground.y, ground.x);
    EXPECT_GT(ground.y, ground.z);
}
