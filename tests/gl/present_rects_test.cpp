// Which boxes a frame's damage is copied to the window in: fewer copies where that copies few more pixels.
#include "platform/gl/present_rects.h"

#include <gtest/gtest.h>

#include <vector>

using engine::gl::CopyRects;
using engine::gl::DisjointBoxes;
using engine::gl::kCopyCostPixels;
using engine::gl::PixelRect;

namespace {

constexpr int T = 32;

long long Cost(const std::vector<PixelRect>& rects) {
    long long cost = 0;
    for (const PixelRect& r : rects)
        if (r.width() > 0 && r.height() > 0)
            cost += kCopyCostPixels + static_cast<long long>(r.width()) * r.height();
    return cost;
}

bool Inside(const PixelRect& r, const PixelRect& box) {
    return r.x0 >= box.x0 && r.y0 >= box.y0 && r.x1 <= box.x1 && r.y1 <= box.y1;
}

// Two runs of three tiles on each of 25 rows, shifting with the row: a loop of track on a tall screen.
std::vector<PixelRect> Loop() {
    std::vector<PixelRect> rects;
    for (int row = 8; row < 33; ++row) {
        const int shift = (row % 5) * T;
        rects.push_back({2 * T + shift, row * T, 5 * T + shift, (row + 1) * T});
        rects.push_back({15 * T - shift, row * T, 18 * T - shift, (row + 1) * T});
    }
    return rects;
}

}  // namespace

TEST(CopyRects, MergesOnlyWhereACopyCostsMoreThanThePixelsItAdds) {
    const PixelRect tile{0, 0, T, T}, far{688, 1248, 720, 1280}, beside{T, 0, 2 * T, T};
    std::vector<PixelRect> many;
    for (int i = 0; i < 100; ++i)
        many.push_back({(i % 10) * 2 * T, (i / 10) * 2 * T, (i % 10) * 2 * T + T, (i / 10) * 2 * T + T});
    struct Case {
        const char* what;
        std::vector<PixelRect> damage;
        std::vector<PixelRect> expected;  // empty: only the properties below
        size_t mostCopies;
    } cases[] = {
        {"none", {}, {}, 0},
        {"one", {tile}, {tile}, 1},
        {"far apart", {tile, far}, {tile, far}, 2},
        {"side by side", {tile, beside}, {{0, 0, 2 * T, T}}, 1},
        {"no area", {{5, 5, 5, 40}, tile, {9, 9, 3, 3}}, {tile}, 1},
        {"a loop of runs", Loop(), {}, 8},
        {"more than the pass takes", many, {{0, 0, 19 * T, 19 * T}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PixelRect> boxes = CopyRects(c.damage);
        if (!c.expected.empty() || c.damage.empty()) {
            EXPECT_EQ(boxes, c.expected);
        }
        EXPECT_LE(boxes.size(), c.mostCopies);
        EXPECT_LE(Cost(boxes), Cost(c.damage));
        for (const PixelRect& r : c.damage) {
            if (r.width() <= 0 || r.height() <= 0) continue;
            bool covered = false;
            for (const PixelRect& box : boxes) covered = covered || Inside(r, box);
            EXPECT_TRUE(covered) << r.x0 << "," << r.y0 << " is not copied";
        }
    }
}

// Drawing once per box must not draw any pixel twice, and must still reach all the damage.
TEST(DisjointBoxes, NoTwoOverlapAndAllDamageIsInside) {
    // A bar, and the two halves of a post through it: the halves join into one box across the bar.
    const std::vector<PixelRect> cross = {
        {0, 10 * T, 20 * T, 11 * T}, {10 * T, 0, 11 * T, 10 * T}, {10 * T, 11 * T, 11 * T, 21 * T}};
    for (const std::vector<PixelRect>& damage : {cross, Loop()})
        for (long long cost : {0LL, 2LL * T * T, 64LL * T * T}) {
            const std::vector<PixelRect> boxes = DisjointBoxes(damage, cost);
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(boxes[i].x0 < boxes[j].x1 && boxes[j].x0 < boxes[i].x1 &&
                                 boxes[i].y0 < boxes[j].y1 && boxes[j].y0 < boxes[i].y1)
                        << "boxes " << i << " and " << j << " overlap at cost " << cost;
            for (const PixelRect& r : damage) {
                bool covered = false;
                for (const PixelRect& box : boxes) covered = covered || Inside(r, box);
                EXPECT_TRUE(covered) << r.x0 << "," << r.y0 << " is outside every box at cost " << cost;
            }
        }
}
