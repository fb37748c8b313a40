/*
 * Checks the two ways a texture gets its smaller levels: HalveTexture on plain images, and
 * UploadWithMipmaps on a real GL texture whose level 1 is read back through a framebuffer. The GL
 * part needs a display, so the Mipmaps test starts this same binary again under xvfb-run with only
 * the MipmapsChild test selected, and that child writes one number per case to a file. Both
 * processes walk the list from Uploads(), so a result belongs to its case by position alone.
 */
#include "platform/gl/mipmaps.h"

#include "support/gl_context.h"
#include "support/process.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

engine::TextureImage Image(int width, int height, std::vector<std::uint8_t> rgba) {
    engine::TextureImage image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    image.repeat = true;
    return image;
}

TEST(HalveTexture, AveragesEachTwoByTwoAndKeepsTheTiling) {
    // Two texels of a 2x2 are white, two black, in every channel: the mean rounds to the nearest.
    const auto half = engine::gl::HalveTexture(
        Image(2, 2, {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(half.width, 1);
    EXPECT_EQ(half.height, 1);
    EXPECT_TRUE(half.repeat);
    // (255 + 0 + 0 + 255) / 4 is 127.5, so a division that truncates would leave 127 here.
    EXPECT_EQ(half.rgba, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

TEST(HalveTexture, OddAndThinSidesStayInsideTheImage) {
    struct Case {
        int width, height, halfWidth, halfHeight;
    };
    // A side halves downwards but stays at least 1: 3 becomes 1, 5 becomes 2, 1 stays 1. With 200
    // in every byte, a stray read past the edge or a divisor that counts absent neighbours would
    // move the mean away from 200.
    for (const Case c : {Case{3, 1, 1, 1}, Case{1, 5, 1, 2}, Case{1, 1, 1, 1}, Case{8, 2, 4, 1}}) {
        std::vector<std::uint8_t> rgba(static_cast<size_t>(c.width * c.height * 4), 200);
        const auto half = engine::gl::HalveTexture(Image(c.width, c.height, rgba));
        EXPECT_EQ(half.width, c.halfWidth) << c.width << "x" << c.height;
        EXPECT_EQ(half.height, c.halfHeight) << c.width << "x" << c.height;
        EXPECT_EQ(half.rgba,
                  std::vector<std::uint8_t>(static_cast<size_t>(c.halfWidth * c.halfHeight * 4), 200))
            << c.width << "x" << c.height;
    }
}

// Uploads that carry their levels and uploads that do not, one line each: the red of level 1's texel.
struct Upload {
    const char* name;
    std::vector<engine::TextureImage> smaller;
    int levelOneRed;  // what the upload must leave there
};

// The base image in the child is 2x1, so a full chain is exactly one 1x1 level. That level is
// marked with 9 while halving the base gives 200, so the value read back tells which one was
// uploaded. The 2x2 level has all 16 bytes of its own size, which leaves its dimensions as the
// only reason to reject it.
std::vector<Upload> Uploads() {
    const engine::TextureImage marked = Image(1, 1, {9, 9, 9, 255});
    return {{"carries its levels", {marked}, 9},
            {"carries none", {}, 200},
            {"carries a level of the wrong size", {Image(2, 2, std::vector<std::uint8_t>(16, 9))}, 200},
            {"carries a level without its texels", {Image(1, 1, {})}, 200},
            {"carries one level too many", {marked, marked}, 200}};
}

}  // namespace

// Runs inside the virtual display, started by the test below.
TEST(MipmapsChild, UploadTheCases) {
    const char* out = std::getenv("LOOPLINE_MIPMAPS_OUT");
    if (!out) GTEST_SKIP() << "runs only as the child of Mipmaps.*";
    testing_support::HiddenGlContext context("mipmaps");
    ASSERT_TRUE(context.ok());
    std::ofstream report(out);
    for (const Upload& u : Uploads()) {
        engine::TextureImage image = Image(2, 1, std::vector<std::uint8_t>(8, 200));
        image.smaller = u.smaller;
        GLuint texture = 0, fbo = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        engine::gl::UploadWithMipmaps(image);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Attaching level 1 makes the read return that level's texel directly, with no sampler or
        // filter in between.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 1);
        std::uint8_t texel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        report << static_cast<int>(texel[0]) << "\n";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
    }
}

TEST(Mipmaps, AnImageCarryingEveryLevelUploadsThemAndAnyOtherIsHalvedHere) {
    if (std::getenv("LOOPLINE_MIPMAPS_OUT")) GTEST_SKIP();
    if (!testing_support::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = testing_support::ChildReport("mipmaps");
    const auto child = testing_support::RunSelfUnderXvfb("LOOPLINE_MIPMAPS_OUT", out, "MipmapsChild.*");
    ASSERT_EQ(child.status, 0) << child.command;
    std::ifstream in(out);
    for (const Upload& u : Uploads()) {
        // No case expects -1, so a report that ends early fails the cases it lacks.
        int red = -1;
        in >> red;
        EXPECT_EQ(red, u.levelOneRed) << u.name;
    }
    std::filesystem::remove(out);
}
