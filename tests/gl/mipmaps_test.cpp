#include "platform/gl/mipmaps.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(half.rgba, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

TEST(HalveTexture, OddAndThinSidesStayInsideTheImage) {
    struct Case {
        int width, height, halfWidth, halfHeight;
    };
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

}  // namespace
