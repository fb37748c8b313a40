#include "platform/gl/present_rects.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Past this many rects the greedy pass costs more than it saves: one box around them all.
constexpr size_t kMostRects = 64;

long long Area(const PixelRect& r) {
    return static_cast<long long>(std::max(r.width(), 0)) * std::max(r.height(), 0);
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Pixels copied beyond both when `a` and `b` go out as one box.
long long Waste(const PixelRect& a, const PixelRect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
}

}  // namespace

std::vector<PixelRect> CopyRects(const std::vector<PixelRect>& damage, long long copyCost) {
    std::vector<PixelRect> boxes;
    for (const PixelRect& r : damage)
        if (Area(r) > 0) boxes.push_back(r);
    if (boxes.size() > kMostRects) {
        PixelRect all = boxes.front();
        for (const PixelRect& r : boxes) all = Union(all, r);
        return {all};
    }
    // Rows of runs come bottom up: each joins the box it wastes least on, while that costs less than a copy.
    std::vector<PixelRect> merged;
    for (const PixelRect& r : boxes) {
        auto best = merged.end();
        long long least = copyCost;
        for (auto it = merged.begin(); it != merged.end(); ++it)
            if (const long long waste = Waste(*it, r); waste < least) {
                least = waste;
                best = it;
            }
        if (best == merged.end())
            merged.push_back(r);
        else
            *best = Union(*best, r);
    }
    // Grown boxes may now overlap or sit close: join the cheapest pair until none is worth it.
    for (;;) {
        size_t a = 0, b = 0;
        long long least = copyCost;
        for (size_t i = 0; i < merged.size(); ++i)
            for (size_t j = i + 1; j < merged.size(); ++j)
                if (const long long waste = Waste(merged[i], merged[j]); waste < least) {
                    least = waste;
                    a = i;
                    b = j;
                }
        if (least >= copyCost) break;
        merged[a] = Union(merged[a], merged[b]);
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(b));
    }
    return merged;
}

std::vector<PixelRect> DisjointBoxes(const std::vector<PixelRect>& damage, long long boxCost) {
    std::vector<PixelRect> boxes = CopyRects(damage, boxCost);
    for (size_t i = 0; i < boxes.size();) {
        size_t j = i + 1;
        while (j < boxes.size() && !Overlap(boxes[i], boxes[j])) ++j;
        if (j == boxes.size()) {
            ++i;
            continue;
        }
        // The joined box may reach earlier ones: look again from the start.
        boxes[i] = Union(boxes[i], boxes[j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        i = 0;
    }
    return boxes;
}

}  // namespace engine::gl
