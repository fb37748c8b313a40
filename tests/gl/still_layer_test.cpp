// The kept image of what stands still: which draws it holds and when it must be redone, then the real
// renderer drawing the demo scene with and without it, pixel for pixel.
#include "platform/gl/still_layer.h"

#include "platform/camera.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;
using engine::gl::StillDraw;
using engine::gl::StillLayer;
using engine::gl::StillView;
using Plan = StillLayer::Plan;

namespace {

// Two draws, "ground" and "cart", run through frames; each case changes something at one frame.
struct Frames {
    StillLayer layer;
    StillView view;
    StillDraw ground, cart;
    bool drawCart = true;
    int ground_ = 0, cart_ = 0;  // their names

    Plan Step() {
        layer.Begin(view);
        layer.Add(&ground_, ground, 100);
        if (drawCart) layer.Add(&cart_, cart, 10);
        return layer.End();
    }
    // Steps until the layer settles on the kept image; the plans seen on the way.
    std::vector<Plan> Settle() {
        std::vector<Plan> plans;
        for (long long i = 0; i <= StillLayer::kSettleFrames + 1; ++i) plans.push_back(Step());
        return plans;
    }
};

}  // namespace

TEST(StillLayer, KeepsWhatHoldsOnceTheViewHoldsToo) {
    Frames f;
    const std::vector<Plan> plans = f.Settle();
    ASSERT_EQ(plans.size(), StillLayer::kSettleFrames + 2);
    for (long long i = 0; i < StillLayer::kSettleFrames; ++i) EXPECT_EQ(plans[i], Plan::DrawAll) << i;
    EXPECT_EQ(plans[StillLayer::kSettleFrames], Plan::Rebuild);
    EXPECT_EQ(plans.back(), Plan::UseImage);
    EXPECT_TRUE(f.layer.InImage(0));
    EXPECT_TRUE(f.layer.InImage(1));
    EXPECT_EQ(f.layer.keptTriangles(), 110);
}

TEST(StillLayer, AnyChangeToAKeptDrawOrTheViewStopsTheImageThatFrame) {
    const std::vector<std::pair<const char*, std::function<void(Frames&)>>> changes = {
        {"moved", [](Frames& f) { f.cart.model[3].x += 0.001f; }},
        {"tinted", [](Frames& f) { f.cart.colour.r = 0.5f; }},
        {"mesh edited", [](Frames& f) { f.cart.version++; }},
        {"other mesh", [](Frames& f) { f.cart.mesh++; }},
        {"texture", [](Frames& f) { f.cart.texture = 7; }},
        {"material float", [](Frames& f) { f.cart.floats[2] = 1; }},
        {"unlit", [](Frames& f) { f.cart.unlit = true; }},
        {"gone", [](Frames& f) { f.drawCart = false; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Frames f;
        f.Settle();
        const StillDraw was = f.cart;
        change(f);
        // The ground still holds: the image is redone without the cart, which is drawn as it moves.
        EXPECT_EQ(f.Step(), Plan::Rebuild);
        // It tells what changed, so the frame can tell where; a draw gone leaves no place.
        EXPECT_EQ(f.layer.LostMembers(), !f.drawCart);
        if (f.drawCart) {
            ASSERT_EQ(f.layer.ChangedMembers().size(), 1u);
            EXPECT_EQ(f.layer.ChangedMembers()[0].index, 1u);
            EXPECT_TRUE(f.layer.ChangedMembers()[0].was == was);
        }
        EXPECT_TRUE(f.layer.InImage(0));
        EXPECT_FALSE(f.layer.InImage(1));
        EXPECT_EQ(f.layer.keptTriangles(), 100);
        EXPECT_EQ(f.Step(), Plan::UseImage);
    }
    const std::vector<std::pair<const char*, std::function<void(Frames&)>>> views = {
        {"camera", [](Frames& f) { f.view.viewProj[3].z += 0.01f; }},
        {"light", [](Frames& f) { f.view.toLight.x = 1; }},
        {"background", [](Frames& f) { f.view.background.g = 1; }},
        {"size", [](Frames& f) { f.view.width = 2; }},
        {"mirror", [](Frames& f) { f.view.mirrored = true; }},
    };
    for (const auto& [name, change] : views) {
        SCOPED_TRACE(name);
        Frames f;
        f.Settle();
        change(f);
        EXPECT_EQ(f.Step(), Plan::DrawAll);
        EXPECT_FALSE(f.layer.InImage(0));
        const std::vector<Plan> plans = f.Settle();
        EXPECT_EQ(plans[StillLayer::kSettleFrames - 1], Plan::Rebuild);
    }
}

TEST(StillLayer, TakesInNewlyStillDrawsOnlyAfterAWhile) {
    Frames f;
    for (int i = 0; i < 200; ++i) {
        f.cart.model[3].x += 1;  // moves every frame: never kept
        f.Step();
        EXPECT_FALSE(f.layer.InImage(1));
    }
    EXPECT_TRUE(f.layer.InImage(0));
    // It stops: drawn into the image on top at the next refresh, not on every frame it held, and what the
    // image holds is not redone.
    int extends = 0, rebuilds = 0;
    for (long long i = 0; i < StillLayer::kRefreshFrames + StillLayer::kSettleFrames; ++i) {
        const Plan plan = f.Step();
        extends += plan == Plan::Extend;
        rebuilds += plan == Plan::Rebuild;
        if (plan == Plan::Extend) {
            EXPECT_TRUE(f.layer.Joins(1));
            EXPECT_FALSE(f.layer.Joins(0));
        }
    }
    EXPECT_EQ(extends, 1);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_TRUE(f.layer.InImage(1));
    EXPECT_EQ(f.layer.keptTriangles(), 110);
    EXPECT_EQ(f.Step(), Plan::UseImage);
    EXPECT_FALSE(f.layer.Joins(1));
}

TEST(StillLayer, ANameDrawnTwiceInAFrameIsNeverKept) {
    Frames f;
    for (int i = 0; i < 50; ++i) {
        f.layer.Begin(f.view);
        f.layer.Add(&f.ground_, f.ground, 1);
        f.layer.Add(&f.ground_, f.cart, 1);
        f.layer.End();
    }
    EXPECT_FALSE(f.layer.InImage(0));
    EXPECT_FALSE(f.layer.InImage(1));
}

TEST(StillLayer, SwitchedOffItAlwaysDrawsAll) {
    Frames f;
    f.Settle();
    f.layer.SetEnabled(false);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f.Step(), Plan::DrawAll);
    f.layer.SetEnabled(true);
    EXPECT_EQ(f.Step(), Plan::Rebuild);
}

namespace {

using testing_support::DifferentPixels;
using testing_support::OnPath;

constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

// Runs inside the virtual display, started by the test below; writes "<frame> <kept> <different>" lines.
TEST(StillLayerChild, DrawTheDemoSceneWithAndWithoutTheImage) {
    const char* out = std::getenv("LOOPLINE_STILL_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of StillLayerPixels.*";
    testing_support::HiddenGlContext context("still");
    ASSERT_TRUE(context.ok());
    std::ofstream report(out);
    {
        World world;
        Screen::SetSize(kWidth, kHeight);
        testing_support::LoadDemoScene(world);
        gl::Renderer kept, plain;
        std::string error;
        ASSERT_TRUE(kept.Init(fs::path(LOOPLINE_TEST_ASSETS) / "shaders", error)) << error;
        ASSERT_TRUE(plain.Init(fs::path(LOOPLINE_TEST_ASSETS) / "shaders", error)) << error;
        plain.SetStillLayer(false);
        testing_support::OffscreenTarget a(kWidth, kHeight), b(kWidth, kHeight);
        // A still prop that the image holds once settled; found by name.
        GameObject* prop = nullptr;
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
            if (!prop && r->gameObject().name == "Ground") prop = &r->gameObject();
        ASSERT_NE(prop, nullptr);
        auto frame = [&](int i) {
            world.Step(kFrame);
            const auto withImage = testing_support::DrawInto(a, kept, world, kWidth, kHeight);
            const auto without = testing_support::DrawInto(b, plain, world, kWidth, kHeight);
            report << i << " " << kept.stats().keptTriangles << " " << DifferentPixels(withImage, without)
                   << "\n";
        };
        for (int i = 0; i < 80; ++i) frame(i);
        // A kept object changes: the very next frame shows it.
        prop->transform().SetPosition(prop->transform().position() + glm::vec3(0.5f, 0, 0.3f));
        frame(1000);
        prop->GetComponent<MeshRenderer>()->tint = Color(0.6f, 0.3f, 0.3f, 1);
        frame(1001);
        for (int i = 0; i < 60; ++i) frame(1002 + i);
        world.Quit();
    }
}

TEST(StillLayerPixels, FramesFromTheImageEqualFramesDrawnInFull) {
    if (std::getenv("LOOPLINE_STILL_OUT")) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = testing_support::ChildReport("still");
    const auto child = testing_support::RunSelfUnderXvfb("LOOPLINE_STILL_OUT", out, "StillLayerChild.*");
    ASSERT_EQ(child.status, 0) << child.command;
    std::ifstream in(out);
    int frame = 0, keptTriangles = 0, different = 0, framesFromImage = 0, frames = 0, keptBefore = 0;
    while (in >> frame >> keptTriangles >> different) {
        ++frames;
        framesFromImage += keptTriangles > 0;
        // Where a moving face meets a kept one at the very same depth, the one drawn last wins: only such
        // ties may differ, a pixel or so smoothed by the edge filter.
        EXPECT_LE(different, kWidth * kHeight / 10000)
            << "frame " << frame << " (" << keptTriangles << " kept triangles)";
        if (frame == 79) keptBefore = keptTriangles;
        // The changed ground is drawn again, the rest still comes from the image.
        if (frame == 1000) {
            EXPECT_LT(keptTriangles, keptBefore);
            EXPECT_GT(keptTriangles, 0);
        }
    }
    fs::remove(out);
    EXPECT_EQ(frames, 142);
    EXPECT_GT(framesFromImage, 60) << "the image was hardly used, so the comparison shows little";
}
