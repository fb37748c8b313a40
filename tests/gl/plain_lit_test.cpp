// The lighter lit program for untextured front-only meshes: the demo scene, plus a double-sided card seen
// from behind and a glowing one, must look the same drawn with it as with the full program.
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/mesh_builder.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "support/demo_scene.h"
#include "support/draw_into.h"
#include "support/gl_context.h"
#include "support/offscreen_target.h"
#include "support/process.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

// A flat card on the ground in the camera's view, in one colour.
MeshRenderer& Card(const glm::vec3& at, const Color& colour, bool faceDown) {
    auto& go = GameObject::Create(faceDown ? "BackCard" : "GlowCard");
    go.transform().SetPosition(at);
    if (faceDown) go.transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
    go.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(MeshBuilder::Plane(3, 3));
    auto& r = go.AddComponent<MeshRenderer>();
    auto m = std::make_shared<SceneMaterial>();
    m->color = colour;
    r.SetMaterial(m);
    return r;
}

}  // namespace

// Runs inside the virtual display, started by the test below; writes "<frame> <largest step> <pixels off
// by more than one step>" lines.
TEST(PlainLitChild, DrawTheSceneWithBothPrograms) {
    const char* out = std::getenv("LOOPLINE_PLAIN_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of PlainLit.*";
    testing_support::HiddenGlContext context("plain");
    ASSERT_TRUE(context.ok());
    std::ofstream report(out);
    {
        World world;
        Screen::SetSize(kWidth, kHeight);
        testing_support::LoadDemoScene(world);
        Card({-3, 0.05f, -1}, Color(0.9f, 0.5f, 0.2f, 1), true).sharedMaterial->doubleSided = true;
        Card({3, 0.05f, -1}, Color(0.2f, 0.3f, 0.8f, 1), false).sharedMaterial->emissionColor =
            Color(0.4f, 0.2f, 0.1f, 1);
        gl::Renderer plain, full;
        std::string error;
        ASSERT_TRUE(plain.Init(fs::path(LOOPLINE_TEST_ASSETS) / "shaders", error)) << error;
        ASSERT_TRUE(full.Init(fs::path(LOOPLINE_TEST_ASSETS) / "shaders", error)) << error;
        full.SetPlainLit(false);
        // The edge filter would turn a step of rounding into a different blend at a few edges.
        for (gl::Renderer* r : {&plain, &full}) r->SetAntialiasing(gl::Antialiasing::None);
        testing_support::OffscreenTarget a(kWidth, kHeight), b(kWidth, kHeight);
        for (int i = 0; i < 30; ++i) {
            world.Step(kFrame);
            const auto withPlain = testing_support::DrawInto(a, plain, world, kWidth, kHeight);
            const auto withFull = testing_support::DrawInto(b, full, world, kWidth, kHeight);
            int largest = 0, off = 0;
            for (size_t p = 0; p + 3 < withPlain.size(); p += 4) {
                int step = 0;
                for (size_t c = 0; c < 3; ++c)
                    step = std::max(step, std::abs(int(withPlain[p + c]) - int(withFull[p + c])));
                largest = std::max(largest, step);
                off += step > 1;
            }
            report << i << " " << largest << " " << off << "\n";
        }
        world.Quit();
    }
}

TEST(PlainLit, DrawsWhatTheFullProgramDraws) {
    if (std::getenv("LOOPLINE_PLAIN_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = testing_support::ChildReport("plain");
    const auto child = testing_support::RunSelfUnderXvfb("LOOPLINE_PLAIN_OUT", out, "PlainLitChild.*");
    ASSERT_EQ(child.status, 0) << child.command;
    std::ifstream in(out);
    int frame = 0, largest = 0, off = 0, frames = 0;
    while (in >> frame >> largest >> off) {
        ++frames;
        // The two programs round a face's colour apart: a step at most.
        EXPECT_LE(largest, 1) << "frame " << frame << ": " << off << " pixels differ by more";
    }
    fs::remove(out);
    EXPECT_EQ(frames, 30);
}
