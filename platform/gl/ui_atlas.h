// A texture holding many small images the UI draws from, so that runs of them go out in one draw instead
// of one per texture change: the glyphs of every size in one of coverage (a byte a texel), the icons and
// a solid patch in one of colour (four bytes a texel).
#pragma once

#include "platform/texture_library.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::gl {

// Places rectangles in rows ("shelves") of a fixed area; nothing is freed but all at once.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : _width(width), _height(height) {}
    // The corner of a free w x h place; nullopt when it fits nowhere.
    std::optional<glm::ivec2> Place(int w, int h);
    void Clear();

private:
    struct Shelf {
        int y, height, used;
    };
    int _width, _height;
    int _top = 0;  // where the next shelf starts
    std::vector<Shelf> _shelves;
};

class UIAtlas {
public:
    struct Region {
        glm::vec2 uvMin{0}, uvMax{0};
    };
    // Coverage texels sample as (0, 0, 0, alpha), which the UI program reads as white glyphs.
    enum class Texels { Colour, Coverage };

    explicit UIAtlas(int size = 1024, Texels texels = Texels::Colour);
    ~UIAtlas();
    UIAtlas(const UIAtlas&) = delete;
    UIAtlas& operator=(const UIAtlas&) = delete;

    int size() const { return _size; }
    // The texture; made on first use, so it needs a current GL context only then.
    unsigned texture();
    // A place for `image` with a one-texel border copied from its edges, so filtering at its rim reads as
    // clamped; nullopt when the atlas is full (Full() then holds until Clear()), and always in a coverage
    // atlas.
    std::optional<Region> Add(const TextureImage& image);
    // A place for a coverage bitmap (w x h, top row first, as glyphs are rasterised) as white texels of
    // that alpha, with a clear border; returns its corner in texels.
    std::optional<glm::ivec2> AddCoverage(const std::uint8_t* coverage, int w, int h);
    // The centre of a patch of opaque white in a colour atlas: plain shapes share draws through it.
    glm::vec2 solid() const { return _solid; }

    bool Full() const { return _full; }
    // Forgets every region (theirs are stale afterwards); the texture stays.
    void Clear();
    // Sends what was added since the last call to the texture: call before drawing from it.
    void Upload();

private:
    struct Pending {
        glm::ivec2 at, size;
        std::vector<std::uint8_t> texels;
    };
    std::optional<glm::ivec2> Reserve(int w, int h);
    void AddSolid();

    int _size;
    Texels _texels;
    unsigned _texture = 0;
    ShelfPacker _packer;
    std::vector<Pending> _pending;
    glm::vec2 _solid{0};
    bool _full = false;
};

}  // namespace engine::gl
