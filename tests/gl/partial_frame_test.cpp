// Partial frames: a renderer drawing into a target that keeps its pixels redraws only the damaged tiles, and
// every frame still equals the same scene drawn in full; what changed lies inside the damage it reports.
#include "platform/camera.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/mesh_builder.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "support/demo_scene.h"
#include "support/gl_context.h"
#include "support/offscreen_target.h"
#include "support/process.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

using testing_support::DifferentPixels;
using testing_support::OnPath;

constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

// What the test overlay shows: an opaque panel (it tells the filter so) and a blended square over the 3D.
struct OverlayLook {
    // Each rect is x0, y0, x1, y1 in pixels from the bottom left, the form Quad turns into clip
    // space.
    glm::vec4 panel{20, 20, 140, 70}, square{200, 300, 240, 340};
    Color panelColour{0.9f, 0.3f, 0.2f, 1}, squareColour{0.1f, 0.2f, 0.9f, 0.5f};
};

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Draws the two rects of an OverlayLook with a flat colour shader. What it tells the renderer in
// Prepare and AddDamage has to agree with what Draw paints, since a partial frame is built from
// those answers.
class TestOverlay : public gl::Renderer::Overlay {
public:
    // Keeps a reference to the look, so the test can edit one OverlayLook between frames and the
    // overlays of all four renderers follow. The look must therefore outlive them.
    explicit TestOverlay(const OverlayLook& look) : _look(look) {
        _program = glCreateProgram();
        glAttachShader(_program, Compile(GL_VERTEX_SHADER,
                                         "#version 300 es\n"
                                         "layout(location = 0) in vec2 aPosition;\n"
                                         "void main() { gl_Position = vec4(aPosition, 0, 1); }\n"));
        glAttachShader(_program, Compile(GL_FRAGMENT_SHADER,
                                         "#version 300 es\n"
                                         "precision mediump float;\n"
                                         "uniform vec4 uColour;\n"
                                         "out vec4 fragColor;\n"
                                         "void main() { fragColor = uColour; }\n"));
        glLinkProgram(_program);
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
    }
    // Reports the panel only. The square has alpha 0.5 and shows the 3D beneath it, so calling it
    // covered would be wrong. The result is a reference to a member and stays valid after the
    // call.
    const std::vector<glm::vec4>& Prepare(World&, int, int) override {
        _covered = {_look.panel};
        return _covered;
    }
    // A null `within` means the whole frame; otherwise both quads are drawn once per box and
    // clipped to it, and an empty list draws nothing. The boxes must not overlap, because a pixel
    // in two of them would take the blended square twice.
    void Draw(World&, int width, int height, gl::RenderStats&,
              const std::vector<gl::PixelRect>* within) override {
        glUseProgram(_program);
        glBindVertexArray(_vao);
        const std::vector<gl::PixelRect> everywhere = {{0, 0, width, height}};
        if (within) glEnable(GL_SCISSOR_TEST);
        for (const gl::PixelRect& box : within ? *within : everywhere) {
            glScissor(box.x0, box.y0, box.width(), box.height());
            // The panel replaces what the target holds, while the square mixes with it, so the 3D
            // under the square has to be fresh inside the box by now.
            glDisable(GL_BLEND);
            Quad(_look.panel, _look.panelColour, width, height);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            Quad(_look.square, _look.squareColour, width, height);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
    // The square slides while its colour stays the same, so a hash of the colour alone would
    // repeat from frame to frame. The rect's hash is therefore fed into the colour's.
    void AddDamage(gl::TileDamage& damage, int, int) override {
        // Where a draw lies shapes its pixels as much as its colour does.
        for (const auto& [rect, colour] :
             {std::pair(_look.panel, _look.panelColour), std::pair(_look.square, _look.squareColour)})
            damage.Add(
                rect, gl::TileDamage::Hash(&colour, sizeof colour, gl::TileDamage::Hash(&rect, sizeof rect)));
    }

private:
    // Needs the program in use and the vertex array bound, as Draw leaves them. Pixels map to clip
    // space from -1 to 1: at a width of 360, x = 180 gives 0 and x = 200 gives about 0.11. New
    // data goes into the same buffer object, so the attribute set up in the constructor still
    // points at it.
    void Quad(const glm::vec4& r, const Color& c, int width, int height) {
        const glm::vec2 a = glm::vec2(r.x / width, r.y / height) * 2.0f - 1.0f;
        const glm::vec2 b = glm::vec2(r.z / width, r.w / height) * 2.0f - 1.0f;
        const float v[] = {a.x, a.y, b.x, a.y, b.x, b.y, a.x, a.y, b.x, b.y, a.x, b.y};
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glUniform4f(glGetUniformLocation(_program, "uColour"), c.x, c.y, c.z, c.w);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    const OverlayLook& _look;
    GLuint _program = 0, _vao = 0, _vbo = 0;
    std::vector<glm::vec4> _covered;
};

// Gives each cube a mesh and a material of its own, so changing one in place leaves the others as
// they were. The cubes cast shadows, so a moving one also changes pixels outside its own outline.
GameObject& Cube(const std::string& name, glm::vec3 at, Color colour, float size) {
    auto& go = GameObject::Create(name);
    go.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(MeshBuilder::Box(glm::vec3(size)));
    auto material = std::make_shared<SceneMaterial>();
    material->color = colour;
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMaterial(material);
    r.castShadow = true;
    go.transform().SetPosition(at);
    return go;
}

std::vector<std::uint8_t> Read(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return gl::ReadPixels(kWidth, kHeight);
}

// Copies the pixels inside `rects` (bottom-left origin) from `frame` into `shown` (top row first), as a
// window presenting only the damage would.
void Present(const std::vector<gl::PixelRect>& rects, const std::vector<std::uint8_t>& frame,
             std::vector<std::uint8_t>& shown) {
    for (const gl::PixelRect& r : rects)
        for (int y = r.y0; y < r.y1; ++y) {
            // Rects count y from the bottom and the images store the top row first, so y = 0 is
            // row 639 here. Both buffers share that layout, and one offset serves for both.
            const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
            std::memcpy(&shown[(row + r.x0) * 4], &frame[(row + r.x0) * 4],
                        static_cast<size_t>(r.width()) * 4);
        }
}

}  // namespace

// Runs inside the virtual display, started by the test below; writes "<frame> <stepped> <different>
// <different shown> <different without a stencil> <damage share>" lines.
TEST(PartialFrameChild, DrawAnAnimatedSceneInFullAndInPart) {
    const char* out = std::getenv("LOOPLINE_PARTIAL_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of PartialFrames.*";
    testing_support::HiddenGlContext context("partial");
    ASSERT_TRUE(context.ok());
    std::ofstream report(out);
    {
        // The inner block ends before the context does, so the renderers and targets are destroyed
        // while GL is still there.
        World world;
        Screen::SetSize(kWidth, kHeight);
        testing_support::LoadDemoScene(world);
        GameObject& mover = Cube("Mover", {2, 0.5f, 2}, Color(0.9f, 0.8f, 0.1f, 1), 0.6f);
        GameObject& blinker = Cube("Blinker", {-2, 0.5f, 3}, Color(0.2f, 0.9f, 0.9f, 1), 0.8f);
        GameObject& glass = Cube("Glass", {-3, 1.2f, -2}, Color(0.3f, 0.3f, 1.0f, 0.5f), 1.2f);
        GameObject& painted = Cube("Painted", {3, 0.5f, -3}, Color(0.8f, 0.2f, 0.8f, 1), 0.9f);
        GameObject& slab = Cube("Slab", {4, 0.5f, 5}, Color(0.9f, 0.5f, 0.3f, 1), 3);
        // Declared before the renderers and so destroyed after them, as their overlays refer to
        // it.
        OverlayLook look;
        const std::string shaders = (fs::path(LOOPLINE_TEST_ASSETS) / "shaders").string();
        // `full` is the reference. `partial` keeps its pixels and its filtered frame, `unmarked`
        // keeps its pixels but draws into a target without a stencil, and `unkept` keeps its
        // pixels but not the filtered frame.
        gl::Renderer partial, full, unmarked, unkept;
        std::string error;
        for (gl::Renderer* r : {&partial, &full, &unmarked, &unkept}) {
            ASSERT_TRUE(r->Init(shaders, error)) << error;
            r->SetOverlay(std::make_unique<TestOverlay>(look));
        }
        partial.SetTargetKeepsPixels(true);
        partial.SetKeepFilteredFrame(true);
        unmarked.SetTargetKeepsPixels(true);
        unkept.SetTargetKeepsPixels(true);
        unkept.SetKeepFilteredFrame(false);
        // One target per renderer: a renderer that counts on its earlier pixels must find its own
        // last frame there, not another's.
        testing_support::OffscreenTarget kept(kWidth, kHeight), plain(kWidth, kHeight),
            fresh(kWidth, kHeight);
        testing_support::OffscreenTarget noStencil(kWidth, kHeight, false);
        std::vector<std::uint8_t> shown;
        // Renders one state of the world four times. The world steps at most once, before the
        // first render, so differences between the images come from the way they were drawn and
        // not from time passing.
        auto frame = [&](int i, bool step) {
            if (step) world.Step(kFrame);
            glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
            partial.Render(world, kWidth, kHeight);
            const auto inPart = Read(kept.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, plain.fbo);
            full.Render(world, kWidth, kHeight);
            const auto inFull = Read(plain.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, noStencil.fbo);
            unmarked.Render(world, kWidth, kHeight);
            const auto withoutStencil = Read(noStencil.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fresh.fbo);
            unkept.Render(world, kWidth, kHeight);
            const auto filteredAfresh = Read(fresh.fbo);
            // The imitation window starts out all zero, so it can match the first frame only if
            // that frame's damage covers everything that is not zero.
            if (shown.empty()) shown.assign(inPart.size(), 0);
            // The damage is taken after Render and before the next frame, so it describes the
            // image just read.
            Present(partial.damage().Rects(), inPart, shown);
            // Seven fields, in the order the parent test reads them back.
            report << i << " " << step << " " << DifferentPixels(inPart, inFull) << " "
                   << DifferentPixels(shown, inFull) << " " << DifferentPixels(withoutStencil, inFull) << " "
                   << DifferentPixels(filteredAfresh, inFull) << " " << partial.damage().Share() << "\n";
        };
        // The train runs, particles fly; the kept image of what stands still settles on the way.
        for (int i = 0; i < 100; ++i) {
            // Each change below reaches the picture by a different route: a translucent object
            // moving, an overlay rect moving, an object vanishing and returning, a tint, an
            // overlay colour and a mesh edit.
            glass.transform().SetPosition(glm::vec3(-3 + 0.05f * i, 1.2f, -2));
            // Adds up over the frames: after 100 of them the square spans x 300 to 340 and y 350
            // to 390, still inside the 360x640 frame.
            look.square += glm::vec4(1, 0.5f, 1, 0.5f);
            if (i == 40) blinker.SetActive(false);
            if (i == 55) blinker.SetActive(true);
            if (i == 60) painted.GetComponent<MeshRenderer>()->tint = Color(0.3f, 1, 0.3f, 1);
            if (i == 70) look.panelColour = Color(0.2f, 0.6f, 0.2f, 1);
            if (i == 90) {  // a kept mesh edited in place shrinks: where it was lies outside its new bounds
                // The slab goes from 3 units to 0.3 without its transform changing, so the new
                // bounds and MarkChanged are what announce the edit.
                Mesh& mesh = *slab.GetComponent<MeshFilter>()->sharedMesh;
                for (glm::vec3& v : mesh.vertices) v *= 0.1f;
                mesh.RecalculateBounds();
                mesh.MarkChanged();
            }
            frame(i, true);
        }
        // The world holds still: one small cube moves to and fro, for more partial frames than the stencil
        // has marks; then nothing moves.
        for (int i = 0; i < 270; ++i) {
            // Ten frames one way, ten back: i = 0 to 9 adds 0.03 each, i = 10 to 19 takes it off
            // again, so the cube stays within 0.3 of where it started.
            const float step = (i / 10) % 2 ? -0.03f : 0.03f;
            mover.transform().SetPosition(mover.transform().position() + glm::vec3(step, 0, 0));
            // Without a step the train and the particles stand still, which leaves the cube as the
            // one thing this loop moves.
            frame(1000 + i, false);
        }
        // Nothing has changed since frame 1269, so the damage must be empty and the imitation
        // window must still be right with nothing copied.
        frame(2000, false);
        // The target lost its pixels: everything is drawn again.
        partial.DamageAll();
        frame(3000, false);
        world.Quit();
    }
}

TEST(PartialFrames, EqualFullFramesAndChangeOnlyInsideTheirDamage) {
    if (std::getenv("LOOPLINE_PARTIAL_OUT")) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = testing_support::ChildReport("partial");
    const auto child = testing_support::RunSelfUnderXvfb("LOOPLINE_PARTIAL_OUT", out, "PartialFrameChild.*");
    ASSERT_EQ(child.status, 0) << child.command;
    std::ifstream in(out);
    int frame = 0, stepped = 0, different = 0, differentShown = 0, withoutStencil = 0, afresh = 0, frames = 0,
        partialFrames = 0;
    double share = 0;
    while (in >> frame >> stepped >> different >> differentShown >> withoutStencil >> afresh >> share) {
        ++frames;
        SCOPED_TRACE("frame " + std::to_string(frame) + ", damage share " + std::to_string(share));
        partialFrames += share < 1;
        // Only ties between faces at the very same depth may fall the other way, a pixel or so.
        EXPECT_LE(different, kWidth * kHeight / 10000);
        // The limit is 360 * 640 / 10000 = 23 pixels in whole numbers, out of 230400. This count
        // also catches a change outside the reported damage, because such pixels never reach the
        // imitation window.
        EXPECT_LE(differentShown, kWidth * kHeight / 10000);
        EXPECT_LE(withoutStencil, kWidth * kHeight / 10000);  // the 3D in part, the rest in full
        EXPECT_LE(afresh, kWidth * kHeight / 10000);          // no filtered frame kept between frames
        // Frame 0 has no earlier pixels to build on and frame 3000 follows DamageAll, so both must
        // be drawn whole.
        if (frame == 0 || frame == 3000) {
            EXPECT_EQ(share, 1);
        }
        // Frames 1001 to 1009 move the small cube and nothing else, so some tiles must be damaged,
        // but less than a twentieth of the frame.
        if (frame > 1000 && frame < 1010) {
            EXPECT_GT(share, 0);
            EXPECT_LT(share, 0.05);
        }
        if (frame == 2000) {
            EXPECT_EQ(share, 0);
        }
    }
    fs::remove(out);
    // 100 animated frames, 270 with the moving cube, one still and one after DamageAll. A child
    // that stopped early would otherwise pass on the frames it did write.
    EXPECT_EQ(frames, 372);
    EXPECT_GT(partialFrames, 80) << "hardly any frame was drawn in part, so the comparison shows little";
}
