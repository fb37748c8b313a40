// Which screen tiles the UI pass damages from one frame to the next: only those of what changed.
#include "platform/gl/gl_renderer.h"
#include "platform/gl/present_rects.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/tile_damage.h"
#include "platform/gl/ui_pass.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/gl_context.h"
#include "support/offscreen_target.h"
#include "support/process.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;
using engine::gl::TileDamage;

namespace {

constexpr int kSize = 256;  // 8 x 8 tiles
constexpr int T = TileDamage::kTileSize;
using Tiles = std::set<std::pair<int, int>>;

// A panel and a label on a canvas whose units are pixels from the bottom left.
struct Fixture {
    World world;
    Image* panel = nullptr;
    Text* label = nullptr;
    Text* big = nullptr;  // empty until a case fills the atlas with it

    Fixture() {
        Screen::SetSize(kSize, kSize);
        world.RegisterScene("UI", [this](Scene&) {
            auto& canvasGo = GameObject::Create("Canvas");
            canvasGo.AddComponent<Canvas>().referenceResolution = {kSize, kSize};
            panel = &Rect(canvasGo.transform(), {40, 40}, {40, 40}).AddComponent<Image>();
            panel->color = {0.2f, 0.4f, 0.8f, 1};
            label = &Rect(canvasGo.transform(), {140, 180}, {80, 40}).AddComponent<Text>();
            label->text = "12";
            label->fontSize = 24;
            label->color = {1, 1, 1, 1};
            big = &Rect(canvasGo.transform(), {0, 0}, {kSize, kSize}).AddComponent<Text>();
            big->fontSize = 200;
        });
        world.LoadScene("UI");
    }

    static GameObject& Rect(Transform& parent, glm::vec2 at, glm::vec2 size) {
        auto& go = GameObject::Create("Element", &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(at);
        return go;
    }
};

// The tiles a pixel box (x0, y0, x1, y1) reaches, one pixel of margin around it.
Tiles TilesOf(glm::vec4 box) {
    Tiles tiles;
    for (int y = static_cast<int>(box.y - 1) / T; y <= static_cast<int>(box.w + 1) / T; ++y)
        for (int x = static_cast<int>(box.x - 1) / T; x <= static_cast<int>(box.z + 1) / T; ++x)
            tiles.insert({x, y});
    return tiles;
}

Tiles Damaged(const TileDamage& damage) {
    Tiles tiles;
    for (int y = 0; y < damage.tilesY(); ++y)
        for (int x = 0; x < damage.tilesX(); ++x)
            if (damage.Damaged(x, y)) tiles.insert({x, y});
    return tiles;
}

bool Within(const Tiles& some, const Tiles& all) {
    for (const auto& tile : some)
        if (!all.count(tile)) return false;
    return !some.empty();
}

const glm::vec4 kPanel(40, 40, 80, 80), kLabel(140, 180, 220, 220);

// Steps the world, lays out its UI and folds it into `damage`, ended before any draw as the renderer does on
// a partial frame; with `draw` also draws it and returns the triangles drawn.
int DamagedFrame(Fixture& f, gl::Renderer::Overlay& ui, TileDamage& damage, bool draw) {
    f.world.Step(1.0f / 60);
    damage.Begin(kSize, kSize);
    ui.Prepare(f.world, kSize, kSize);
    ui.AddDamage(damage, kSize, kSize);
    damage.End();
    if (!draw) return 0;
    gl::RenderStats stats;
    const std::vector<gl::PixelRect> boxes = gl::DisjointBoxes(damage.Rects(), 16 * 1024);
    ui.Draw(f.world, kSize, kSize, stats, damage.All() ? nullptr : &boxes);
    return stats.triangles;
}

}  // namespace

// Runs inside the virtual display, started by the test below.
TEST(UiDamageChild, DamagesOnlyWhatChanged) {
    if (!std::getenv("LOOPLINE_UI_DAMAGE_CHILD")) GTEST_SKIP() << "runs only as the child of UiDamage.*";
    testing_support::HiddenGlContext context("ui damage");
    ASSERT_TRUE(context.ok());
    {
        gl::Renderer renderer;
        std::string error;
        const fs::path shaders = fs::path(LOOPLINE_TEST_ASSETS) / "shaders";
        ASSERT_TRUE(renderer.Init(shaders, error)) << error;
        struct Case {
            const char* what;
            std::function<void(Fixture&)> change;
            Tiles exactly;  // the damage, when it is known to the tile
            Tiles within;   // else: some damage, all of it inside these
        };
        const Tiles panel = TilesOf(kPanel), label = TilesOf(kLabel);
        Tiles moved = panel, labelMoved = label;
        moved.merge(TilesOf(kPanel + glm::vec4(110, 0, 110, 0)));
        labelMoved.merge(TilesOf(kLabel - glm::vec4(100, 0, 100, 0)));
        const std::vector<Case> cases = {
            {"nothing changed", [](Fixture&) {}, {}, {}},
            {"colour", [](Fixture& f) { f.panel->color.g = 0.9f; }, panel, {}},
            {"alpha pulse", [](Fixture& f) { f.panel->color.w = 0.5f; }, panel, {}},
            {"moved",
             [](Fixture& f) {
                 f.panel->rectTransform()->SetAnchoredPosition({150, 40});
             },
             moved,
             {}},
            {"text", [](Fixture& f) { f.label->text = "13"; }, {}, label},
            {"text moved",
             [](Fixture& f) {
                 f.label->rectTransform()->SetAnchoredPosition({40, 180});
             },
             {},
             labelMoved},
            {"text colour",
             [](Fixture& f) {
                 f.label->color = {1, 0.8f, 0, 1};
             },
             {},
             label},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Fixture f;
            auto ui = gl::MakeUIPass(renderer, shaders);
            ASSERT_TRUE(ui);
            TileDamage damage;
            auto frame = [&] { return DamagedFrame(f, *ui, damage, true); };
            const int all = frame();
            EXPECT_EQ(frame(), 0) << "what no damage reaches is not drawn";
            EXPECT_FALSE(damage.Any()) << "a UI that holds still damages nothing";
            c.change(f);
            const int changed = frame();
            EXPECT_FALSE(damage.All());
            if (c.within.empty())
                EXPECT_EQ(Damaged(damage), c.exactly);
            else
                EXPECT_TRUE(Within(Damaged(damage), c.within));
            if (damage.Any()) {
                EXPECT_GT(changed, 0);
                EXPECT_LT(changed, all) << "only the changed element is drawn again";
            }
            frame();
            EXPECT_FALSE(damage.Any()) << "the change holds: nothing more to show";
        }

        // Glyphs past what the atlas holds: the next frame refills it, under every element's coordinates.
        Fixture f;
        auto ui = gl::MakeUIPass(renderer, shaders);
        TileDamage damage;
        auto frame = [&] { DamagedFrame(f, *ui, damage, false); };
        frame();
        frame();
        for (int c = 33; c < 127; ++c) f.big->text += static_cast<char>(c);
        frame();
        EXPECT_FALSE(damage.All());
        frame();
        EXPECT_TRUE(damage.All());
        f.big->text.clear();
        frame();
        frame();
        EXPECT_FALSE(damage.Any());

        // Nothing damaged, so the overlay was not drawn: the next frame draws only its own layout.
        gl::RenderStats once, afterSkipped;
        ui->Prepare(f.world, kSize, kSize);
        ui->Draw(f.world, kSize, kSize, once, nullptr);
        ui->Prepare(f.world, kSize, kSize);
        ui->Prepare(f.world, kSize, kSize);
        ui->Draw(f.world, kSize, kSize, afterSkipped, nullptr);
        EXPECT_GT(once.triangles, 0);
        EXPECT_EQ(afterSkipped.triangles, once.triangles);

        // Labels that hold are emitted again from the last layout: the same pixels as a pass laying out
        // afresh.
        auto fresh = gl::MakeUIPass(renderer, shaders);
        testing_support::OffscreenTarget target(kSize, kSize);
        auto pixels = [&](gl::Renderer::Overlay& pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(0, 0, kSize, kSize);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            gl::RenderStats stats;
            pass.Prepare(f.world, kSize, kSize);
            pass.Draw(f.world, kSize, kSize, stats, nullptr);
            return gl::ReadPixels(kSize, kSize);
        };
        const auto replayed = pixels(*ui);
        EXPECT_EQ(replayed, pixels(*fresh));
        bool drawn = false;
        for (size_t i = 0; i < replayed.size(); i += 4) drawn = drawn || replayed[i] > 0;
        EXPECT_TRUE(drawn) << "the label was drawn";

        // An opaque label's outline goes out as one piece per glyph; a fading one's as eight copies. Both
        // paint the same pixels, to the rounding of the blends, also for an offset of a pixel and a half.
        f.label->outline = true;
        f.label->outlineColor = {0, 0, 0, 0.5f};
        f.label->outlineDistance = {1.5f, -1.5f};
        f.label->fontSize = 32;
        f.label->text = "$8";
        auto onGrey = [&](float alpha) {
            f.label->color = {1, 1, 1, alpha};
            auto pass = gl::MakeUIPass(renderer, shaders);
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(0, 0, kSize, kSize);
            glClearColor(0.6f, 0.6f, 0.6f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            gl::RenderStats stats;
            pass->Prepare(f.world, kSize, kSize);
            pass->Draw(f.world, kSize, kSize, stats, nullptr);
            return std::make_pair(gl::ReadPixels(kSize, kSize), stats.triangles);
        };
        const auto [onePiece, onePieceTriangles] = onGrey(1);
        const auto [copies, copiesTriangles] = onGrey(0.99999f);
        EXPECT_LT(onePieceTriangles, copiesTriangles) << "the one-piece outline was not taken";
        int darkened = 0, furthest = 0;
        for (size_t i = 0; i < onePiece.size(); ++i) {
            furthest = std::max(furthest, std::abs(onePiece[i] - copies[i]));
            darkened += i % 4 == 0 && onePiece[i] < 140;
        }
        EXPECT_LE(furthest, 2);
        EXPECT_GT(darkened, 20) << "no outline was drawn";
        f.world.Quit();
    }
}

TEST(UiDamage, DamagesOnlyWhatChanged) {
    if (std::getenv("LOOPLINE_UI_DAMAGE_CHILD")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The GL driver keeps allocations past exit; only the child skips the leak check. Its failures print.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 LOOPLINE_UI_DAMAGE_CHILD=1 xvfb-run -a -s "
        "'-screen 0 320x240x24 -noreset' '" +
        self + "' --gtest_filter=UiDamageChild.* 2>&1";
    std::string out;
    if (FILE* child = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) out.append(buffer, n);
        EXPECT_EQ(pclose(child), 0) << out;
    }
    EXPECT_NE(out.find("[       OK ] UiDamageChild.DamagesOnlyWhatChanged"), std::string::npos) << out;
}
