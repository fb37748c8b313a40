// Which rects of the back buffer to copy to the window for a frame's damage: each copy has a fixed cost
// besides its pixels, so damage in many small rects goes out as a few boxes around them. No GL here.
#pragma once

#include "platform/gl/tile_damage.h"

#include <vector>

namespace engine::gl {

// What one more copy costs, in pixels copied: about what the virtual display's round trip per copy takes.
inline constexpr long long kCopyCostPixels = 64 * 1024;

// Boxes covering every pixel of `damage` (rects that do not overlap) such that merging two more would copy
// more pixels than the copy it saves is worth. Rects of no area are dropped; the rest keep their order
// where nothing is worth merging.
std::vector<PixelRect> CopyRects(const std::vector<PixelRect>& damage, long long copyCost = kCopyCostPixels);

// Boxes as CopyRects makes them for `boxCost`, grown until no two overlap: for drawing once per box under a
// scissor, where a pixel in two boxes would be drawn twice.
std::vector<PixelRect> DisjointBoxes(const std::vector<PixelRect>& damage, long long boxCost);

}  // namespace engine::gl
