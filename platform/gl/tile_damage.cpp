/*
 * Keeps one running hash per 16-pixel tile and finds the tiles to redraw by comparing it with the
 * previous frame's. Begin sizes the grid and resets the folds, Add mixes a draw into the tiles
 * under its rect, and End compares, then swaps the folds so that this frame becomes the reference
 * for the next. The damaged flags, their count and the merged rects are rebuilt there, and Include
 * may widen them afterwards without touching the reference folds.
 */
#include "platform/gl/tile_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

// The fold of a tile nothing was drawn on. A draw that leaves a tile changes its fold back to
// this, which damages the tile and gets the old pixels cleared.
constexpr std::uint64_t kEmptyTile = 0x9e3779b97f4a7c15ull;

// Both the shifted xors and the odd multiplications can be undone, so different inputs give
// different outputs.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

bool Finite(const glm::vec4& rect, float margin) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.z) && std::isfinite(rect.w) &&
           std::isfinite(margin);
}

}  // namespace

// The length goes into the start value, so inputs that differ only in trailing zero bytes start
// from different states. 45 bytes take one 32-byte round, one 8-byte word and a tail of 5. The
// words are copied out with memcpy, so `data` needs no alignment.
std::uint64_t TileDamage::Hash(const void* data, size_t bytes, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = Mix(seed ^ bytes);
    // Long inputs (a UI's vertices) in four lanes that run side by side: one chain of Mix calls took five
    // times as long. Each step is a bijection of its lane, so any one changed word changes the hash.
    if (bytes >= 32) {
        constexpr std::uint64_t kOdd[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full,
                                           0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
        std::uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
        for (; bytes >= 32; bytes -= 32, p += 32) {
            std::uint64_t words[4];
            std::memcpy(words, p, 32);
            for (int i = 0; i < 4; ++i) {
                lane[i] = (lane[i] ^ words[i]) * kOdd[i];
                lane[i] ^= lane[i] >> 29;
            }
        }
        // Folded one after another, so the lanes' order counts as well.
        for (const std::uint64_t l : lane) h = Mix(h ^ l);
    }
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        h = Mix(h ^ word);
    }
    if (bytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        h = Mix(h ^ word ^ 0xff);
    }
    return h;
}

// Sizes below 1 become 1, which keeps at least one tile and a nonzero divisor in Share.
void TileDamage::Begin(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        // Rounded up so a partial tile covers the rest: 100 pixels make 7 tiles, the last one 4
        // pixels wide.
        _tilesX = (width + kTileSize - 1) / kTileSize;
        _tilesY = (height + kTileSize - 1) / kTileSize;
        _haveLast = false;
    }
    _now.assign(static_cast<size_t>(_tilesX) * _tilesY, kEmptyTile);
}

// The far edge counts as touched: x from 20 to 40 gives tiles 1 to 2, and x from 20 to 32 gives
// the same. This may damage a tile too many.
TileDamage::TileSpan TileDamage::Span(const glm::vec4& rect, float margin) const {
    // Pixels whose centre the grown rect could reach, then the tiles holding them.
    const float x0 = std::min(rect.x, rect.z) - margin, x1 = std::max(rect.x, rect.z) + margin;
    const float y0 = std::min(rect.y, rect.w) - margin, y1 = std::max(rect.y, rect.w) + margin;
    // The default span ends before it starts, so the callers' loops do not run.
    if (x1 < 0 || y1 < 0 || x0 >= static_cast<float>(_width) || y0 >= static_cast<float>(_height)) return {};
    const auto tile = [](float pixel, int tiles) {
        return std::clamp(static_cast<int>(std::floor(pixel / kTileSize)), 0, tiles - 1);
    };
    return {tile(std::floor(x0), _tilesX), tile(std::floor(y0), _tilesY), tile(std::ceil(x1), _tilesX),
            tile(std::ceil(y1), _tilesY)};
}

void TileDamage::Add(const glm::vec4& rect, std::uint64_t hash, float margin) {
    // Such a rect cannot be placed on tiles, so the next End damages all of them.
    if (!Finite(rect, margin)) {
        _damageAll = true;
        return;
    }
    const TileSpan s = Span(rect, margin);
    for (int ty = s.y0; ty <= s.y1; ++ty)
        for (int tx = s.x0; tx <= s.x1; ++tx) {
            std::uint64_t& h = _now[static_cast<size_t>(ty) * _tilesX + tx];
            h = Mix(h ^ hash);
        }
}

bool TileDamage::Touches(const glm::vec4& rect, float margin) const {
    if (_all) return true;
    // With no known place it might touch any damaged tile, so one is enough.
    if (!Finite(rect, margin)) return _damagedTiles > 0;
    const TileSpan s = Span(rect, margin);
    for (int ty = s.y0; ty <= s.y1; ++ty)
        for (int tx = s.x0; tx <= s.x1; ++tx)
            if (_damaged[static_cast<size_t>(ty) * _tilesX + tx]) return true;
    return false;
}

// Only the flags of this frame change. The next End still compares this object's own folds, so the
// included tiles do not carry over.
void TileDamage::Include(const TileDamage& other) {
    if (other._damaged.size() != _damaged.size() || other._all) {
        _all = true;
        _damaged.assign(_damaged.size(), 1);
        _damagedTiles = static_cast<int>(_damaged.size());
    } else {
        for (size_t i = 0; i < _damaged.size(); ++i)
            if (other._damaged[i] && !_damaged[i]) {
                _damaged[i] = 1;
                ++_damagedTiles;
            }
    }
    MergeRects();
}

void TileDamage::DamageAll() {
    _damageAll = true;
}

void TileDamage::End() {
    // Without a reference of the same size there is nothing to compare, so every tile is damaged.
    _all = _damageAll || !_haveLast || _last.size() != _now.size();
    _damaged.assign(_now.size(), _all ? 1 : 0);
    _damagedTiles = _all ? static_cast<int>(_now.size()) : 0;
    if (!_all)
        for (size_t i = 0; i < _now.size(); ++i)
            if (_now[i] != _last[i]) {
                _damaged[i] = 1;
                ++_damagedTiles;
            }
    // The older folds land in `_now`, where the next Begin overwrites them.
    _last.swap(_now);
    _haveLast = true;
    // Cleared here and not in Begin, so a DamageAll made between frames still reaches the next
    // End.
    _damageAll = false;
    MergeRects();
}

bool TileDamage::Damaged(int tileX, int tileY) const {
    if (tileX < 0 || tileY < 0 || tileX >= _tilesX || tileY >= _tilesY) return false;
    return _damaged[static_cast<size_t>(tileY) * _tilesX + tileX] != 0;
}

// The rects do not overlap and are clipped, so edge tiles count at their real size: in a 100 x 16
// frame the last tile alone gives 64 / 1600 = 0.04.
double TileDamage::Share() const {
    long long pixels = 0;
    for (const PixelRect& r : _rects) pixels += static_cast<long long>(r.width()) * r.height();
    return static_cast<double>(pixels) / (static_cast<double>(_width) * _height);
}

// Works from the bottom row up. Tiles 1 and 2 damaged in rows 0 and 1 give one rect from (16, 0)
// to (48, 32); if row 1 had only tile 1, its run would start a second rect.
void TileDamage::MergeRects() {
    _rects.clear();
    for (int ty = 0; ty < _tilesY; ++ty) {
        const int y0 = ty * kTileSize, y1 = std::min(y0 + kTileSize, _height);
        for (int tx = 0; tx < _tilesX;) {
            if (!Damaged(tx, ty)) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < _tilesX && Damaged(tx, ty)) ++tx;
            const int x0 = start * kTileSize, x1 = std::min(tx * kTileSize, _width);
            // A run with the same ends as a rect reaching up to this row grows that rect.
            auto below = std::find_if(_rects.begin(), _rects.end(), [&](const PixelRect& r) {
                return r.x0 == x0 && r.x1 == x1 && r.y1 == y0;
            });
            if (below != _rects.end())
                below->y1 = y1;
            else
                _rects.push_back({x0, y0, x1, y1});
        }
    }
}

}  // namespace engine::gl
