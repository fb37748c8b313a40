/*
 * Packs small images and coverage masks into one square texture, so that many can be drawn with a
 * single binding. Adding reserves a place and queues a bordered copy of the texels in memory,
 * without any GL call; Upload later sends the queue to the texture, which is created on first use.
 * Upload must therefore run with a current context before anything newly added is drawn. Places
 * are freed only all together, by Clear, after which earlier regions no longer hold their images.
 */
#include "platform/gl/ui_atlas.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine::gl {

// A shelf's height is set by its first item. With shelves 10 and 20 high, an item 8 high goes on
// the first while its width fits there, then on the second; a new shelf opens only when none takes
// it.
std::optional<glm::ivec2> ShelfPacker::Place(int w, int h) {
    if (w <= 0 || h <= 0 || w > _width || h > _height) return std::nullopt;
    // The lowest shelf it fits, so tall shelves do not fill with short glyphs while low ones have room.
    Shelf* best = nullptr;
    for (Shelf& s : _shelves)
        if (h <= s.height && s.used + w <= _width && (!best || s.height < best->height)) best = &s;
    if (!best) {
        if (_top + h > _height) return std::nullopt;
        _shelves.push_back({_top, h, 0});
        _top += h;
        best = &_shelves.back();
    }
    const glm::ivec2 at(best->used, best->y);
    best->used += w;
    return at;
}

void ShelfPacker::Clear() {
    _shelves.clear();
    _top = 0;
}

UIAtlas::UIAtlas(int size, Texels texels) : _size(size), _texels(texels), _packer(size, size) {
    AddSolid();
}

UIAtlas::~UIAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

// Binds the texture only when creating it; a later call leaves the current binding alone.
unsigned UIAtlas::texture() {
    if (_texture) return _texture;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Left undefined: every region is written with its border before it is drawn from, and a software
    // driver keeps untouched pages of the store out of memory.
    if (_texels == Texels::Coverage)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, _size, _size, 0, GL_ALPHA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _size, _size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _texture;
}

std::optional<glm::ivec2> UIAtlas::Reserve(int w, int h) {
    auto at = _packer.Place(w, h);
    // Stays set until Clear, even if a smaller item still finds room later.
    if (!at) _full = true;
    return at;
}

// The image gets a border one texel wide that repeats its edge, so linear filtering at the rim
// does not mix in a neighbour.
std::optional<UIAtlas::Region> UIAtlas::Add(const TextureImage& image) {
    const int w = image.width, h = image.height;
    if (_texels != Texels::Colour || w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(w) * h * 4)
        return std::nullopt;
    const auto at = Reserve(w + 2, h + 2);
    if (!at) return std::nullopt;
    Pending p{*at, {w + 2, h + 2}, {}};
    p.texels.resize(static_cast<size_t>(w + 2) * (h + 2) * 4);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            // For a width of 3, x from 0 to 4 reads source columns 0, 0, 1, 2, 2.
            const int sx = std::clamp(x - 1, 0, w - 1), sy = std::clamp(y - 1, 0, h - 1);
            std::copy_n(&image.rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4,
                        &p.texels[(static_cast<size_t>(y) * (w + 2) + x) * 4]);
        }
    _pending.push_back(std::move(p));
    const float s = static_cast<float>(_size);
    // The region leaves the border out: a 4-texel image placed at 0 in an atlas of 256 spans 1/256
    // to 5/256.
    return Region{glm::vec2(at->x + 1, at->y + 1) / s, glm::vec2(at->x + 1 + w, at->y + 1 + h) / s};
}

// Returns the first texel inside the border, in texels and not as a fraction of the atlas.
// `coverage` must hold w * h bytes in rows without padding. The border has zero coverage, so
// filtering fades the edge out.
std::optional<glm::ivec2> UIAtlas::AddCoverage(const std::uint8_t* coverage, int w, int h) {
    const auto at = Reserve(w + 2, h + 2);
    if (!at) return std::nullopt;
    Pending p{*at, {w + 2, h + 2}, {}};
    const int bytes = _texels == Texels::Coverage ? 1 : 4;  // coverage in the last byte; white before it
    p.texels.assign(static_cast<size_t>(w + 2) * (h + 2) * bytes, 255);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            const bool inside = x > 0 && y > 0 && x <= w && y <= h;
            p.texels[(static_cast<size_t>(y) * (w + 2) + x) * bytes + bytes - 1] =
                inside ? coverage[static_cast<size_t>(y - 1) * w + (x - 1)] : 0;
        }
    _pending.push_back(std::move(p));
    return glm::ivec2(at->x + 1, at->y + 1);
}

void UIAtlas::AddSolid() {
    if (_texels != Texels::Colour) return;
    constexpr int kSide = 4;
    TextureImage white;
    white.width = white.height = kSide;
    white.rgba.assign(kSide * kSide * 4, 255);
    const auto region = Add(white);  // the first place of an empty atlas: always there
    // The centre of the white square, two texels from its edges, so filtering there reads white
    // only.
    _solid = region ? (region->uvMin + region->uvMax) * 0.5f : glm::vec2(0);
}

// The white square is added after the packer and the queue are emptied: it gets the first place
// again, so `_solid` keeps its value, and its texels stay queued. The texture itself is kept.
void UIAtlas::Clear() {
    _packer.Clear();
    _pending.clear();
    _full = false;
    AddSolid();
}

void UIAtlas::Upload() {
    if (_pending.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture());
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Coverage rows are packed by the byte: a row of 7 would be read as 8 under an alignment of 4,
    // skewing the rows after it. The caller's value is put back below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, _texels == Texels::Coverage ? 1 : 4);
    const GLenum format = _texels == Texels::Coverage ? GL_ALPHA : GL_RGBA;
    for (const Pending& p : _pending)
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.at.x, p.at.y, p.size.x, p.size.y, format, GL_UNSIGNED_BYTE,
                        p.texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    _pending.clear();
}

}  // namespace engine::gl
