// Which screen tiles may differ from the frame a target kept from last time, so a frame need only redraw
// and present those. Every draw folds a hash of what shapes its pixels into the tiles its screen rect
// touches; a tile whose fold differs from the last frame's is damaged. No GL here.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

// Whole pixels from the bottom left; x1 and y1 are one past the last pixel.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelRect&) const = default;
};

class TileDamage {
public:
    static constexpr int kTileSize = 16;

    // Starts a frame of `width` x `height` pixels; a new size damages everything.
    void Begin(int width, int height);
    // Folds `hash` into every tile touched by `rect` (x0, y0, x1, y1 in pixels from the bottom left) grown
    // by `margin` pixels on each side. A rect off the frame folds nothing; one that is not finite damages
    // everything. The order of Adds counts: the same draws in another order may paint other pixels.
    void Add(const glm::vec4& rect, std::uint64_t hash, float margin = 0);
    // Every tile counts as damaged at the next End (a view change, a target whose pixels were lost).
    void DamageAll();
    // Compares this frame's folds with the last frame's. Damaged, Rects, All and Share describe this frame
    // from here until the next Begin.
    void End();
    // Adds `other`'s damaged tiles to this frame's, after both Ended (a frame of another size: all).
    void Include(const TileDamage& other);
    // Whether `rect` (as Add takes it, grown by `margin`) touches a damaged tile, after End.
    bool Touches(const glm::vec4& rect, float margin = 0) const;

    bool All() const { return _all; }
    bool Any() const { return _damagedTiles > 0; }
    bool Damaged(int tileX, int tileY) const;
    // The damaged tiles as few rects (runs along a row, stacked where rows match), clipped to the frame.
    const std::vector<PixelRect>& Rects() const { return _rects; }
    // Damaged pixels over all pixels.
    double Share() const;
    int tilesX() const { return _tilesX; }
    int tilesY() const { return _tilesY; }

    // A hash of raw bytes, to seed or fold into Add's.
    static std::uint64_t Hash(const void* data, size_t bytes, std::uint64_t seed = 0);

private:
    struct TileSpan {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    };
    TileSpan Span(const glm::vec4& rect, float margin) const;
    void MergeRects();

    int _width = 0, _height = 0, _tilesX = 0, _tilesY = 0;
    std::vector<std::uint64_t> _now, _last;
    std::vector<std::uint8_t> _damaged;
    std::vector<PixelRect> _rects;
    bool _haveLast = false;
    bool _damageAll = true;
    bool _all = true;
    int _damagedTiles = 0;
};

}  // namespace engine::gl
