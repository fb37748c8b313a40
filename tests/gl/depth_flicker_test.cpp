// Depth fighting by pixels: the game scene drawn by the real renderer with everything still, then again
// from a camera nudged by a tenth of a pixel. Sound geometry only shifts its edges by that much; two faces
// in one plane trade places in patches wherever depth rounds the other way, and the sleepers flicker.
#include "platform/camera.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "scenes/first_scene.h"
#include "support/game_world.h"
#include "support/gl_context.h"
#include "support/offscreen_target.h"
#include "support/process.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

using testing_support::OnPath;

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kFrame = 1.0f / 60.0f;

// Pixels whose colour jumps by more than a quarter of the range between two renders.
double FlippedShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t flipped = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
        flipped += most > 64;
    }
    return a.empty() ? 1.0 : static_cast<double>(flipped) / static_cast<double>(a.size() / 4);
}

}  // namespace

// Runs inside the virtual display, started by the test below; writes one line per rail to the out file.
TEST(DepthFlickerChild, RenderStillFramesFromNudgedCameras) {
    const char* out = std::getenv("LOOPLINE_FLICKER_OUT");
    if (!out)
        GTEST_SKIP()
            << "runs only as the child of DepthFlicker.NoPatchTradesPlacesWhenTheCameraMovesATenthOfAPixel";
    testing_support::HiddenGlContext context("flicker");
    ASSERT_TRUE(context.ok());
    std::ofstream report(out);
    const GameData& data = GameWorld::ShippedData();
    for (int rail : {0, static_cast<int>(data.rails.size()) - 1}) {
        PlayerPrefs::SetBackend(std::make_unique<MemoryPrefs>());
        PlayerPrefs::SetInt("RailIndex", rail);
        PlayerPrefs::SetInt("TutorialLv", 0);
        for (int level = 0; level < 7; ++level)
            PlayerPrefs::SetInt("lv" + std::to_string(level) + "currentCart", 1);
        {
            World world;
            Screen::SetSize(kWidth, kHeight);
            Localization::Load(LOOPLINE_TEST_ASSETS, "en");
            RegisterScenes(world, data, LoadSceneFlow(LOOPLINE_TEST_ASSETS));
            world.LoadScene(LoadSceneFlow(LOOPLINE_TEST_ASSETS).firstScene);
            world.StepFor(4, kFrame);  // the train is back on the rail and the camera has settled
            Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            gl::Renderer renderer;
            std::string error;
            ASSERT_TRUE(renderer.Init(fs::path(LOOPLINE_TEST_ASSETS) / "shaders", error)) << error;
            testing_support::OffscreenTarget target(kWidth, kHeight);
            ASSERT_TRUE(target.ok());
            auto draw = [&] {
                renderer.Render(world, kWidth, kHeight);
                glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
                return gl::ReadPixels(kWidth, kHeight);
            };
            // Nothing steps between the frames, so only the camera differs.
            const glm::vec3 at = camera->transform().position();
            const auto still = draw();
            const auto again = draw();
            double worst = FlippedShare(still, again);
            // A tenth of a pixel across and up at the loop's distance, and a hair along the view.
            const float pixel = glm::distance(at, glm::vec3(0)) * 2 *
                                std::tan(glm::radians(camera->fieldOfView) / 2) / kHeight;
            const glm::vec3 right = camera->transform().right(), up = camera->transform().up(),
                            forward = camera->transform().forward();
            for (const glm::vec3& nudge : {right * pixel * 0.1f, up * pixel * 0.1f, forward * pixel * 0.5f}) {
                camera->transform().SetPosition(at + nudge);
                worst = std::max(worst, FlippedShare(still, draw()));
            }
            camera->transform().SetPosition(at);
            report << rail << " " << FlippedShare(still, again) << " " << worst << "\n";
            world.Quit();
        }
        PlayerPrefs::SetBackend(nullptr);
    }
}

TEST(DepthFlicker, NoPatchTradesPlacesWhenTheCameraMovesATenthOfAPixel) {
    if (std::getenv("LOOPLINE_FLICKER_OUT")) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = testing_support::ChildReport("flicker");
    const auto child = testing_support::RunSelfUnderXvfb("LOOPLINE_FLICKER_OUT", out, "DepthFlickerChild.*");
    ASSERT_EQ(child.status, 0) << child.command;
    std::ifstream in(out);
    int rail = 0, rails = 0;
    double same = 0, nudged = 0;
    while (in >> rail >> same >> nudged) {
        ++rails;
        SCOPED_TRACE("rail " + std::to_string(rail));
        EXPECT_EQ(same, 0) << "the same frame drawn twice differs";
        // Edges moved by a tenth of a pixel flip a few pixels on them (about 0.03 % of the frame); sleepers
        // fighting the bed flip 0.3 to 0.8 %.
        EXPECT_LT(nudged, 0.001) << nudged * kWidth * kHeight << " pixels trade colours";
    }
    fs::remove(out);
    EXPECT_EQ(rails, 2);
}
