// Which tiles a frame damages, from the hashes its draws fold in.
#include "platform/gl/tile_damage.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::gl::PixelRect;
using engine::gl::TileDamage;

namespace {

// Each frame goes through Begin with its size, Add for its draws and End, after which the damage
// can be read. Damage is what differs from the frame before, so most tests run two frames through
// After and look at the second. Coordinates are built from T, so the expected rects fall on tile
// edges.
constexpr int T = TileDamage::kTileSize;

struct Draw {
    glm::vec4 rect;
    std::uint64_t hash;
};

// Runs one frame of `draws` on a 4x3-tile frame after a first frame of `before`.
TileDamage After(const std::vector<Draw>& before, const std::vector<Draw>& draws, float margin = 0) {
    // One object must see both frames, as it compares the second with the first. The first damages
    // everything, and only the second's result is left to read.
    TileDamage d;
    for (const auto* frame : {&before, &draws}) {
        d.Begin(4 * T, 3 * T);
        for (const Draw& draw : *frame) d.Add(draw.rect, draw.hash, margin);
        d.End();
    }
    return d;
}

std::vector<PixelRect> Rects(const TileDamage& d) {
    return d.Rects();
}

}  // namespace

TEST(TileDamage, FirstFrameAndNewSizeDamageEverything) {
    TileDamage d;
    d.Begin(100, 70);
    d.End();
    EXPECT_TRUE(d.All());
    EXPECT_EQ(Rects(d), (std::vector<PixelRect>{{0, 0, 100, 70}}));  // clipped to the frame
    d.Begin(100, 70);
    d.End();
    EXPECT_FALSE(d.Any());
    // One more row of pixels is enough: no draw changed, yet all is damaged.
    d.Begin(100, 71);
    d.End();
    EXPECT_TRUE(d.All());
}

TEST(TileDamage, ChangesDamageTheTilesOfBothPlaces) {
    // a lies inside the top left tile, b inside the last one, column 3 of row 2.
    const glm::vec4 a(4, 4, 12, 12), b(3 * T + 5, 2 * T + 5, 3 * T + 9, 2 * T + 9);
    struct Case {
        const char* what;
        std::vector<Draw> before, now;
        // Compared in order: upper rows first, then left to right.
        std::vector<PixelRect> damaged;
    } cases[] = {
        {"nothing changed", {{a, 1}}, {{a, 1}}, {}},
        {"moved", {{a, 1}}, {{b, 1}}, {{0, 0, T, T}, {3 * T, 2 * T, 4 * T, 3 * T}}},
        {"changed in place", {{a, 1}}, {{a, 2}}, {{0, 0, T, T}}},
        {"appeared", {}, {{b, 1}}, {{3 * T, 2 * T, 4 * T, 3 * T}}},
        {"gone", {{a, 1}}, {}, {{0, 0, T, T}}},
        {"same draws, other order", {{a, 1}, {a, 2}}, {{a, 2}, {a, 1}}, {{0, 0, T, T}}},
        {"off the frame", {{glm::vec4(-50, -50, -10, -10), 1}}, {{glm::vec4(-50, -50, -10, -10), 2}}, {}},
        {"corners in any order", {{glm::vec4(12, 12, 4, 4), 1}}, {{a, 1}}, {}},
        // Rows of equal runs merge into one rect.
        {"a column", {}, {{glm::vec4(T + 1, 1, T + 2, 3 * T - 1), 1}}, {{T, 0, 2 * T, 3 * T}}},
    };
    for (const Case& c : cases) {
        const TileDamage d = After(c.before, c.now);
        // An empty or partial list must come from comparing tiles, not from falling back to the
        // whole frame.
        EXPECT_FALSE(d.All()) << c.what;
        EXPECT_EQ(Rects(d), c.damaged) << c.what;
    }
}

TEST(TileDamage, MarginReachesNeighbourTiles) {
    const glm::vec4 edge(T - 3, 5, T - 2, 6);  // two pixels short of the next tile
    EXPECT_EQ(Rects(After({}, {{edge, 1}})), (std::vector<PixelRect>{{0, 0, T, T}}));
    // The right edge at T - 2 plus 3 gives T + 1, inside the second tile. Downwards 6 + 3 is still
    // in the first row.
    EXPECT_EQ(Rects(After({}, {{edge, 1}}, 3)), (std::vector<PixelRect>{{0, 0, 2 * T, T}}));
}

TEST(TileDamage, UnknownPlacesAndRequestsDamageEverything) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A rect with a NaN corner cannot be put on any tile, so the whole frame counts.
    EXPECT_TRUE(After({}, {{glm::vec4(0, 0, nan, 4), 1}}).All());
    TileDamage d = After({}, {});
    // The request is made between frames and must outlast Begin. The next frame has the same size
    // and no draws, so nothing else could damage it.
    d.DamageAll();
    d.Begin(4 * T, 3 * T);
    d.End();
    EXPECT_TRUE(d.All());
    EXPECT_DOUBLE_EQ(d.Share(), 1.0);
}

TEST(TileDamage, IncludeAddsTheOtherFramesTilesAndTouchesTellsWhatMeetsThem) {
    const glm::vec4 a(4, 4, 12, 12), c(3 * T + 5, 5, 3 * T + 9, 9);
    TileDamage scene = After({}, {{a, 1}});
    const TileDamage overlay = After({}, {{c, 1}});
    // This rect misses a itself but shares its tile: the test is by tile, not by pixel.
    EXPECT_TRUE(scene.Touches(glm::vec4(T - 2, 0, T - 1, 1)));
    EXPECT_FALSE(scene.Touches(glm::vec4(T + 1, 0, T + 2, 1)));
    // T + 1 less the margin of 2 is T - 1, back in the damaged tile.
    EXPECT_TRUE(scene.Touches(glm::vec4(T + 1, 0, T + 2, 1), 2));  // the margin reaches back
    scene.Include(overlay);
    EXPECT_FALSE(scene.All());
    EXPECT_EQ(Rects(scene), (std::vector<PixelRect>{{0, 0, T, T}, {3 * T, 0, 4 * T, T}}));
    EXPECT_TRUE(scene.Touches(c));
    EXPECT_FALSE(scene.Touches(glm::vec4(2 * T + 1, 2 * T + 1, 2 * T + 2, 2 * T + 2)));
    // A first frame is damaged all over, and including it makes the scene's damage whole too.
    TileDamage full;
    full.Begin(4 * T, 3 * T);
    full.End();
    scene.Include(full);
    EXPECT_TRUE(scene.All());
    EXPECT_DOUBLE_EQ(scene.Share(), 1.0);
}
