#include "platform/gl/ui_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::gl::ShelfPacker;
using engine::gl::UIAtlas;

bool Overlap(glm::ivec2 a, glm::ivec2 sa, glm::ivec2 b, glm::ivec2 sb) {
    return a.x < b.x + sb.x && b.x < a.x + sa.x && a.y < b.y + sb.y && b.y < a.y + sa.y;
}

TEST(ShelfPacker, PlacesWithoutOverlapInsideUntilFullThenStartsOverAfterClear) {
    ShelfPacker packer(64, 64);
    std::vector<std::pair<glm::ivec2, glm::ivec2>> placed;
    // Mixed heights, so later short ones must fill the shelves of earlier tall ones.
    const glm::ivec2 sizes[] = {{20, 30}, {10, 8}, {30, 12}, {25, 30}, {8, 8}, {40, 10}, {12, 20}, {6, 6}};
    for (int round = 0; round < 4; ++round)
        for (const glm::ivec2 size : sizes)
            if (auto at = packer.Place(size.x, size.y)) {
                EXPECT_GE(at->x, 0);
                EXPECT_GE(at->y, 0);
                EXPECT_LE(at->x + size.x, 64);
                EXPECT_LE(at->y + size.y, 64);
                for (const auto& [other, otherSize] : placed)
                    EXPECT_FALSE(Overlap(*at, size, other, otherSize)) << at->x << "," << at->y;
                placed.emplace_back(*at, size);
            }
    // Short rects share the shelves of tall ones instead of each opening a shelf of its own.
    int area = 0;
    for (const auto& [at, size] : placed) area += size.x * size.y;
    EXPECT_GT(area, 64 * 64 / 2);
    EXPECT_FALSE(packer.Place(40, 40));
    for (glm::ivec2 bad : {glm::ivec2(0, 4), glm::ivec2(4, -1), glm::ivec2(65, 1), glm::ivec2(1, 65)})
        EXPECT_FALSE(packer.Place(bad.x, bad.y)) << bad.x << "x" << bad.y;
    packer.Clear();
    EXPECT_EQ(packer.Place(64, 64), glm::ivec2(0, 0));
}

TEST(UIAtlas, RegionsLieInsideTheirBorderAndAFullAtlasRecoversOnClear) {
    UIAtlas atlas(64);
    const glm::vec2 solid = atlas.solid();
    EXPECT_GT(solid.x, 0);
    EXPECT_LT(solid.x, 1);

    engine::TextureImage icon;
    icon.width = 8;
    icon.height = 4;
    icon.rgba.assign(8 * 4 * 4, 200);
    const auto region = atlas.Add(icon);
    ASSERT_TRUE(region);
    // The image's own texels, inside the one-texel border that clamps its filtering.
    EXPECT_NEAR((region->uvMax.x - region->uvMin.x) * 64, 8, 1e-4);
    EXPECT_NEAR((region->uvMax.y - region->uvMin.y) * 64, 4, 1e-4);
    EXPECT_GE(region->uvMin.x * 64, 1);
    EXPECT_GE(region->uvMin.y * 64, 1);

    // Too little pixel data is refused rather than read past.
    engine::TextureImage truncated = icon;
    truncated.rgba.resize(10);
    EXPECT_FALSE(atlas.Add(truncated));
    EXPECT_FALSE(atlas.Full());

    const std::vector<std::uint8_t> coverage(40 * 40, 255);
    EXPECT_TRUE(atlas.AddCoverage(coverage.data(), 40, 40));
    EXPECT_FALSE(atlas.AddCoverage(coverage.data(), 40, 40));
    EXPECT_TRUE(atlas.Full());
    atlas.Clear();
    EXPECT_FALSE(atlas.Full());
    EXPECT_TRUE(atlas.AddCoverage(coverage.data(), 40, 40));
}

TEST(UIAtlas, CoverageAtlasHoldsGlyphsOnlyAndStartsAtItsCorner) {
    UIAtlas atlas(64, UIAtlas::Texels::Coverage);
    engine::TextureImage icon;
    icon.width = icon.height = 4;
    icon.rgba.assign(4 * 4 * 4, 200);
    EXPECT_FALSE(atlas.Add(icon));  // colour has no place in it, and that does not make it full
    EXPECT_FALSE(atlas.Full());

    // No solid patch comes first: the first glyph sits just inside its border at the corner.
    const std::vector<std::uint8_t> coverage(62 * 40, 128);
    EXPECT_EQ(atlas.AddCoverage(coverage.data(), 30, 20), glm::ivec2(1, 1));
    EXPECT_EQ(atlas.AddCoverage(coverage.data(), 30, 20), glm::ivec2(33, 1));
    EXPECT_TRUE(atlas.AddCoverage(coverage.data(), 62, 40));
    EXPECT_FALSE(atlas.AddCoverage(coverage.data(), 30, 20));
    EXPECT_TRUE(atlas.Full());
    atlas.Clear();
    EXPECT_EQ(atlas.AddCoverage(coverage.data(), 30, 20), glm::ivec2(1, 1));
}

}  // namespace
