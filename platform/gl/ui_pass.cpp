// The screen-space UI pass: images (rounded, filled, gradients), raw images, texts and world-space texts.
#include "platform/gl/ui_pass.h"

#include "platform/gl/mipmaps.h"
#include "platform/gl/shader_program.h"
#include "platform/gl/ui_atlas.h"
#include "platform/mapped_file.h"

#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/text.h"
#include "platform/texture_library.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <GLES3/gl3.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace engine::gl {
namespace {

constexpr int kFloats = 16;      // position 2, uv 2, colour 4, rect 4, shape 2, local 2
constexpr int kMaxSprite = 256;  // larger sprites keep a texture of their own

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Decodes UTF-8; malformed bytes read as U+FFFD so bad strings never stop the frame.
std::vector<int> Utf8(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int cp = 0xFFFD, len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string StripTags(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

struct Face {
    std::shared_ptr<const MappedFile> file;  // mapped: glyphs not drawn take no memory
    stbtt_fontinfo info{};
    bool ok = false;
};

// The characters the UI draws; any other reads as U+FFFD, as a font without it would show.
bool Drawable(int cp) {
    if ((cp >= 32 && cp < 127) || (cp >= 160 && cp < 384)) return true;
    for (int c : {0x20AC, 0x2022, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2190, 0x2191,
                  0x2192, 0x2193, 0x2605, 0x2713, 0x00D7, 0xFFFD})
        if (cp == c) return true;
    return false;
}

// One face at one pixel size: its metrics, and the glyphs placed in the UI atlas so far. Glyphs are
// rasterised when first drawn: a text uses a few dozen of the hundreds a face has.
struct Font {
    const Face* face = nullptr;
    float scale = 0;
    std::map<int, stbtt_packedchar> glyphs;
    // A glyph's outline, keyed by code point, the whole-pixel offsets of its copies and their alpha: its
    // coverage spread over the eight copies, placed in the atlas as a w x h bitmap at `at`.
    struct Outline {
        glm::ivec2 at{0};
        int w = 0, h = 0;
    };
    std::map<std::array<int, 6>, Outline> outlines;  // code point; right, left, up, down; each copy's alpha
    std::map<int, float> advances;
    float ascent = 0, descent = 0, lineGap = 0;
};

struct Glyphs {
    Face faces[2];
    std::map<std::pair<int, int>, Font> fonts;  // (bold, pixel size)
    int generation = 0;                         // counts the times glyph places were forgotten
    UIAtlas& atlas;
    // Outlines live apart: when it fills, outlines go out as copies until the glyphs' atlas is next
    // refilled, instead of making that happen sooner.
    UIAtlas& outlineAtlas;

    Glyphs(UIAtlas& into, UIAtlas& outlinesInto) : atlas(into), outlineAtlas(outlinesInto) {
        const char* paths[2] = {kRegular, kBold};
        for (int i = 0; i < 2; ++i) {
            faces[i].file = MappedFile::Open(paths[i]);
            faces[i].ok =
                faces[i].file && stbtt_InitFont(&faces[i].info, faces[i].file->data(),
                                                stbtt_GetFontOffsetForIndex(faces[i].file->data(), 0));
            if (!faces[i].ok) Debug::LogWarning(std::string("Font missing or unreadable: ") + paths[i]);
        }
        if (!faces[1].ok && faces[0].ok) faces[1] = faces[0];
    }

    Font* Get(bool bold, int pixels) {
        const Face& face = faces[bold ? 1 : 0];
        if (!face.ok) return nullptr;
        pixels = std::clamp(pixels, 4, 256);
        auto key = std::make_pair(bold ? 1 : 0, pixels);
        auto it = fonts.find(key);
        if (it != fonts.end()) return &it->second;
        if (fonts.size() > 48) {  // sizes animated by tweens: start afresh, not grow without end
            fonts.clear();
            ++generation;
        }
        Font& font = fonts[key];
        font.face = &face;
        font.scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixels));
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&face.info, &a, &d, &g);
        font.ascent = a * font.scale;
        font.descent = d * font.scale;
        font.lineGap = g * font.scale;
        return &font;
    }

    float Advance(Font& font, int cp) {
        if (!Drawable(cp)) cp = 0xFFFD;
        auto it = font.advances.find(cp);
        if (it != font.advances.end()) return it->second;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&font.face->info, stbtt_FindGlyphIndex(&font.face->info, cp), &advance, &lsb);
        return font.advances[cp] = font.scale * static_cast<float>(advance);
    }

    // The glyph's place in the atlas, rasterising it on first use; null while the atlas has no room.
    const stbtt_packedchar* Glyph(Font& font, int cp) {
        if (!Drawable(cp)) cp = 0xFFFD;
        if (auto it = font.glyphs.find(cp); it != font.glyphs.end()) return &it->second;
        const stbtt_fontinfo& info = font.face->info;
        const int glyph = stbtt_FindGlyphIndex(&info, cp);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, font.scale, font.scale, &x0, &y0, &x1, &y1);
        stbtt_packedchar pc{};
        pc.xadvance = Advance(font, cp);
        pc.xoff = pc.xoff2 = static_cast<float>(x0);
        pc.yoff = pc.yoff2 = static_cast<float>(y0);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {  // a space has no ink: no place either
            std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
            stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, font.scale, font.scale, glyph);
            const auto at = atlas.AddCoverage(coverage.data(), w, h);
            if (!at) return nullptr;
            pc.x0 = static_cast<unsigned short>(at->x);
            pc.y0 = static_cast<unsigned short>(at->y);
            pc.x1 = static_cast<unsigned short>(at->x + w);
            pc.y1 = static_cast<unsigned short>(at->y + h);
            pc.xoff2 = static_cast<float>(x1);
            pc.yoff2 = static_cast<float>(y1);
        }
        return &(font.glyphs[cp] = pc);
    }

    // The outline of a glyph whose copies sit `offsets` whole pixels away (right, left, up, down; left and
    // down negative), each drawn at `alpha`: one bitmap covering all eight copies, where each texel is the
    // coverage the copies stacked would leave. Drawn once in the copies' colour, it paints what they
    // paint; null while the outlines' atlas has no room.
    const Font::Outline* Outline(Font& font, int cp, glm::ivec4 offsets, float alpha) {
        if (!Drawable(cp)) cp = 0xFFFD;
        const std::array<int, 6> key = {cp,        offsets.x, offsets.y,
                                        offsets.z, offsets.w, static_cast<int>(std::lround(alpha * 255))};
        if (auto it = font.outlines.find(key); it != font.outlines.end()) return &it->second;
        const stbtt_fontinfo& info = font.face->info;
        const int glyph = stbtt_FindGlyphIndex(&info, cp);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, font.scale, font.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return nullptr;
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, font.scale, font.scale, glyph);
        const int right = offsets.x, left = offsets.y, up = offsets.z, down = offsets.w;
        Font::Outline outline;
        outline.w = w + right - left;
        outline.h = h + up - down;
        // Bitmap rows run downwards: a copy `up` pixels higher starts `up` rows earlier.
        const glm::ivec2 copies[8] = {{left, -down}, {right, -down}, {left, -up}, {right, -up},
                                      {0, -up},      {0, -down},     {right, 0},  {left, 0}};
        std::vector<unsigned char> spread(static_cast<size_t>(outline.w) * static_cast<size_t>(outline.h));
        for (int row = 0; row < outline.h; ++row)
            for (int column = 0; column < outline.w; ++column) {
                float clear = 1;  // how much of what lies below shows through the stack
                for (const glm::ivec2 c : copies) {
                    const int x = column + left - c.x, y = row - up - c.y;
                    if (x >= 0 && y >= 0 && x < w && y < h)
                        clear *= 1.0f - alpha * static_cast<float>(coverage[static_cast<size_t>(y) * w + x]) /
                                            255.0f;
                }
                spread[static_cast<size_t>(row) * outline.w + column] =
                    static_cast<unsigned char>(std::lround((1.0f - clear) * 255.0f));
            }
        const auto at = outlineAtlas.AddCoverage(spread.data(), outline.w, outline.h);
        if (!at) return nullptr;
        outline.at = *at;
        return &(font.outlines[key] = outline);
    }

    // After the atlas was cleared.
    void ForgetPlaces() {
        ++generation;
        for (auto& [key, font] : fonts) {
            font.glyphs.clear();
            font.outlines.clear();
        }
    }
};

float Width(Glyphs& glyphs, Font& font, const std::vector<int>& line) {
    float w = 0;
    for (int cp : line) w += glyphs.Advance(font, cp);
    return w;
}

// Greedy word wrap at spaces; explicit newlines always break.
std::vector<std::vector<int>> Wrap(Glyphs& glyphs, Font& font, const std::vector<int>& text, float maxWidth) {
    std::vector<std::vector<int>> lines(1);
    std::vector<int> word;
    auto flushWord = [&] {
        auto& line = lines.back();
        std::vector<int> candidate = line;
        candidate.insert(candidate.end(), word.begin(), word.end());
        if (!line.empty() && maxWidth > 0 && Width(glyphs, font, candidate) > maxWidth) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(word);
        } else {
            line = std::move(candidate);
        }
        word.clear();
    };
    for (int cp : text) {
        if (cp == '\n') {
            flushWord();
            lines.emplace_back();
        } else if (cp == ' ') {
            word.push_back(cp);
            flushWord();
        } else {
            word.push_back(cp);
        }
    }
    flushWord();
    for (auto& line : lines)
        while (!line.empty() && line.back() == ' ') line.pop_back();
    return lines;
}

class UIPass : public Renderer::Overlay {
public:
    UIPass(Renderer& renderer, GLuint program, GLuint plain)
        : _renderer(renderer), _program(program), _plain(plain) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        const GLsizei stride = kFloats * sizeof(float);
        const int sizes[] = {2, 2, 4, 4, 2, 2};
        size_t offset = 0;
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[i]);
        }
        glBindVertexArray(0);
        _screenLoc = glGetUniformLocation(_program, "uScreen");
        _texLoc = glGetUniformLocation(_program, "uTexture");
        _plainScreenLoc = _plain ? glGetUniformLocation(_plain, "uScreen") : -1;
    }
    ~UIPass() override {
        glDeleteBuffers(1, &_vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteProgram(_program);
        if (_plain) glDeleteProgram(_plain);
    }

    const std::vector<glm::vec4>& Prepare(World& world, int width, int height) override {
        // A frame that damaged nothing may not have drawn what it laid out.
        for (int i = 0; i < _openCount; ++i) _open[static_cast<size_t>(i)].Clear();
        _openCount = 0;
        _covered.clear();
        _drawn.clear();
        _width = width;
        _height = height;
        if (_atlas.Full() ||
            _glyphAtlas.Full()) {  // last frame left some out: make room for what is shown now
            _atlas.Clear();
            _glyphAtlas.Clear();
            _outlineAtlas.Clear();
            _glyphs.ForgetPlaces();
            _placed.clear();
            _texts.clear();
            _atlasRefilled = true;
        }
        // Labels not drawn for a while (gone, hidden) are forgotten.
        if (++_frame % 120 == 0)
            std::erase_if(_texts, [&](const auto& entry) { return _frame - entry.second.frame > 120; });
        DrawWorldTexts(world, width, height);
        for (const UIDrawItem& item : CollectUIDrawItems(world)) {
            if (!item.graphic || !item.graphic->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(item.graphic))
                DrawImage(item, *image);
            else if (auto* raw = dynamic_cast<RawImage*>(item.graphic))
                DrawRaw(item, *raw);
            else if (auto* text = dynamic_cast<Text*>(item.graphic))
                DrawText(item, *text);
        }
        Commit();
        _prepared = true;
        return _covered;
    }

    void Draw(World& world, int width, int height, RenderStats& stats,
              const std::vector<PixelRect>* within) override {
        if (!_prepared || width != _width || height != _height) Prepare(world, width, height);
        _prepared = false;
        _stats = &stats;
        if (_plain) {
            glUseProgram(_plain);
            glUniform2f(_plainScreenLoc, static_cast<float>(width), static_cast<float>(height));
        }
        glUseProgram(_program);
        glUniform2f(_screenLoc, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(_texLoc, 0);
        _usedProgram = _program;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        _within = within;
        DrawOpen();
        glBindVertexArray(0);
        _drewFrame = true;
    }

    // Each element in the order it was emitted: overlapping ones keep that order in their batches.
    void AddDamage(TileDamage& damage, int width, int height) override {
        // Regions of a refilled atlas hold other pixels under the same coordinates.
        if (_atlasRefilled || width != _width || height != _height) damage.DamageAll();
        _atlasRefilled = false;
        for (const Drawn& drawn : _drawn) damage.Add(drawn.box, drawn.hash, 1);
    }

private:
    // What sets the pixels of an element laid out: its screen box, and its vertices, program and texture.
    struct Drawn {
        glm::vec4 box;
        std::uint64_t hash;
    };
    // An element as committed, to commit again as it was.
    struct Emitted {
        GLuint program, texture;
        std::vector<float> data;
        Drawn drawn;
    };
    // A label's elements from the last frame it was laid out with these inputs.
    struct LaidOutText {
        std::uint64_t inputs = 0;
        long long frame = 0;
        std::vector<Emitted> parts;
    };

    struct Corner {
        glm::vec2 screen, local, uv;
        Color color;
    };

    // Quads of one program and texture, waiting to be drawn.
    struct Batch {
        GLuint program = 0, texture = 0;
        std::vector<float> data;
        std::vector<glm::vec4> boxes;  // screen bounds of its elements
        std::vector<size_t> ends;      // where each element's floats end in `data`
        void Clear() {
            data.clear();
            boxes.clear();
            ends.clear();
        }
    };

    // The element emitted next is drawn from `texture`.
    void Use(GLuint texture) {
        Commit();
        _itemProgram = _program;
        _itemTexture = texture;
        _itemPlain = false;
    }
    // The element emitted next is of one colour: through the program that reads no texture, when it loaded.
    // The first frame draws them from the atlas's white patch instead, the same pixels: a software driver
    // compiles a program's variants at its first draw, and the first frame is the one waited for.
    void UsePlain() {
        if (!_plain || !_drewFrame) {
            Use(_atlas.texture());
            _itemPlain = _plain != 0;
            return;
        }
        Commit();
        _itemProgram = _plain;
        _itemTexture = 0;
        _itemPlain = true;
    }

    // Puts the element just emitted in the first waiting batch of its kind that nothing it overlaps is
    // drawn after: elements that overlap keep their order, the rest share draws across the layers.
    void Commit() {
        if (_item.empty()) return;
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (size_t v = 0; v + 1 < _item.size(); v += kFloats) {
            lo = glm::min(lo, glm::vec2(_item[v], _item[v + 1]));
            hi = glm::max(hi, glm::vec2(_item[v], _item[v + 1]));
        }
        // A plain element drawn from the atlas hashes as the plain draw it stands in for.
        const std::uint64_t source =
            _itemPlain ? std::uint64_t{_plain} << 32 : (std::uint64_t{_itemProgram} << 32) | _itemTexture;
        const Drawn drawn{glm::vec4(lo, hi),
                          TileDamage::Hash(_item.data(), _item.size() * sizeof(float), source)};
        if (_recording) _recording->push_back({_itemProgram, _itemTexture, _item, drawn});
        Place(_item, drawn);
        _item.clear();
    }

    void Place(const std::vector<float>& item, const Drawn& drawn) {
        const glm::vec2 lo(drawn.box.x, drawn.box.y), hi(drawn.box.z, drawn.box.w);
        const auto same = [&](const Batch& b) {
            return b.program == _itemProgram && (b.program == _plain || b.texture == _itemTexture);
        };
        const auto overlaps = [&](const Batch& b) {
            for (const glm::vec4& box : b.boxes)
                if (lo.x < box.z && box.x < hi.x && lo.y < box.w && box.y < hi.y) return true;
            return false;
        };
        int into = -1;
        for (int i = _openCount - 1; i >= 0; --i) {
            if (same(_open[static_cast<size_t>(i)])) into = i;
            if (overlaps(_open[static_cast<size_t>(i)])) break;
        }
        if (into < 0) {
            if (static_cast<size_t>(_openCount) == _open.size()) _open.emplace_back();
            into = _openCount++;
            _open[static_cast<size_t>(into)].program = _itemProgram;
            _open[static_cast<size_t>(into)].texture = _itemTexture;
        }
        Batch& batch = _open[static_cast<size_t>(into)];
        batch.data.insert(batch.data.end(), item.begin(), item.end());
        batch.boxes.push_back(drawn.box);
        batch.ends.push_back(batch.data.size());
        _drawn.push_back(drawn);
    }

    void DrawOpen() {
        for (int i = 0; i < _openCount; ++i) DrawBatch(_open[static_cast<size_t>(i)]);
        _openCount = 0;
    }

    // Those of the batch's floats whose elements reach `clip`.
    const std::vector<float>& ToDraw(const Batch& batch, const PixelRect& clip) {
        _subset.clear();
        for (size_t i = 0, start = 0; i < batch.boxes.size(); start = batch.ends[i++]) {
            const glm::vec4& b = batch.boxes[i];
            // a pixel further, to be safe
            if (b.x - 2 < static_cast<float>(clip.x1) && static_cast<float>(clip.x0) < b.z + 2 &&
                b.y - 2 < static_cast<float>(clip.y1) && static_cast<float>(clip.y0) < b.w + 2)
                _subset.insert(_subset.end(), batch.data.begin() + static_cast<std::ptrdiff_t>(start),
                               batch.data.begin() + static_cast<std::ptrdiff_t>(batch.ends[i]));
        }
        return _subset;
    }

    // On a partial frame each batch is drawn once per redrawn box it reaches, scissored to it: outside
    // them the target still holds the last frame's UI.
    void DrawBatch(Batch& batch) {
        if (!_within) {
            DrawData(batch, batch.data);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& clip : *_within) {
                const std::vector<float>& data = ToDraw(batch, clip);
                if (data.empty()) continue;
                glScissor(clip.x0, clip.y0, clip.width(), clip.height());
                DrawData(batch, data);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        batch.Clear();
    }

    void DrawData(const Batch& batch, const std::vector<float>& data) {
        if (data.empty()) return;
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        _atlas.Upload();  // what this frame's text and sprites added
        _glyphAtlas.Upload();
        _outlineAtlas.Upload();
        if (batch.program != _usedProgram) glUseProgram(batch.program);
        _usedProgram = batch.program;
        if (batch.program != _plain) glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / kFloats));
        if (_stats) {
            _stats->drawCalls++;
            _stats->triangles += static_cast<int>(data.size() / kFloats / 3);
        }
    }

    void Vertex(const Corner& c, const glm::vec4& rect, glm::vec2 shape) {
        _item.insert(_item.end(),
                     {c.screen.x, c.screen.y, c.uv.x, c.uv.y, c.color.x, c.color.y, c.color.z, c.color.w,
                      rect.x, rect.y, rect.z, rect.w, shape.x, shape.y, c.local.x, c.local.y});
    }
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const glm::vec4& rect, glm::vec2 shape) {
        Vertex(a, rect, shape);
        Vertex(b, rect, shape);
        Vertex(c, rect, shape);
    }

    static glm::vec2 ToScreen(const UIDrawItem& item, glm::vec2 local) {
        return glm::vec2(item.toCanvas * glm::vec3(local, 1)) * item.scaleFactor;
    }
    static float UnitScale(const UIDrawItem& item) {
        return item.scaleFactor * std::max(glm::length(glm::vec2(item.toCanvas[0])), 1e-6f);
    }

    // A point of the element from its position in the rect (0..1 each way), with colour from the corners.
    Corner At(const UIDrawItem& item, glm::vec2 t, const Color corners[4], glm::vec2 uvMin, glm::vec2 uvMax) {
        const Rect& r = item.localRect;
        const glm::vec2 local(r.x + r.width * t.x, r.y + r.height * t.y);
        const Color bottom = glm::mix(corners[0], corners[3], t.x),
                    top = glm::mix(corners[1], corners[2], t.x);
        return {ToScreen(item, local), local * UnitScale(item), glm::mix(uvMin, uvMax, t),
                glm::mix(bottom, top, t.y)};
    }

    // Whether any of the item's rect covers the screen: a panel hidden by a zero scale or parked off the
    // screen would otherwise still cost a draw of its own when its texture differs from its neighbours'.
    bool OnScreen(const UIDrawItem& item) const {
        const Rect& r = item.localRect;
        if (r.width <= 0 || r.height <= 0) return false;
        const glm::vec2 a = ToScreen(item, r.min()), b = ToScreen(item, {r.xMax(), r.y}),
                        d = ToScreen(item, {r.x, r.yMax()});
        const glm::vec2 across = b - a, up = d - a;
        if (std::abs(across.x * up.y - across.y * up.x) < 0.25f) return false;
        const glm::vec2 c = b + up;
        const glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)),
                        hi = glm::max(glm::max(a, b), glm::max(c, d));
        return hi.x > 0 && hi.y > 0 && lo.x < static_cast<float>(_width) &&
               lo.y < static_cast<float>(_height);
    }

    // Notes the part of an upright plain shape that comes out opaque: inside its rounded corners and
    // the pixel of soft edge, cut into a wide and a tall rect.
    void Cover(const UIDrawItem& item, const Color corners[4], float radius) {
        for (int i = 0; i < 4; ++i)
            if (corners[i].w < 1) return;
        if (item.toCanvas[0][1] != 0 || item.toCanvas[1][0] != 0) return;  // turned
        const Rect& r = item.localRect;
        const glm::vec2 a = ToScreen(item, r.min()), b = ToScreen(item, r.max());
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        const float inset = std::max(radius, 0.0f) + 1;
        auto add = [&](glm::vec2 l, glm::vec2 h) {
            l = glm::ceil(glm::max(l, glm::vec2(0)));
            h = glm::floor(glm::min(h, glm::vec2(static_cast<float>(_width), static_cast<float>(_height))));
            if (h.x > l.x && h.y > l.y) _covered.emplace_back(l, h);
        };
        add(lo + glm::vec2(1, inset), hi - glm::vec2(1, inset));
        add(lo + glm::vec2(inset, 1), hi - glm::vec2(inset, 1));
    }

    // The longer side of the item on the screen, in pixels.
    static float DrawnPixels(const UIDrawItem& item) {
        const Rect& r = item.localRect;
        const glm::vec2 a = ToScreen(item, r.min());
        return std::max(glm::length(ToScreen(item, {r.xMax(), r.y}) - a),
                        glm::length(ToScreen(item, {r.x, r.yMax()}) - a));
    }

    // What an image's sprite is drawn from: its place in the atlas at about the level a mipmapped
    // texture would read at this size, or a texture of its own when it does not fit there.
    struct Source {
        GLuint texture;
        glm::vec2 uvMin, uvMax;
        bool plain = false;  // one colour: no texture needed
    };
    struct SpriteKind {
        bool white = false;
        int side = 0;  // 0: drawn from its own texture
        int levels = 0;
    };
    static SpriteKind KindOf(const TextureImage& image) {
        SpriteKind kind;
        const size_t bytes = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
        if (bytes == 0 || image.rgba.size() < bytes || image.repeat ||
            std::max(image.width, image.height) > kMaxSprite)
            return kind;
        kind.white = std::all_of(image.rgba.begin(), image.rgba.begin() + static_cast<std::ptrdiff_t>(bytes),
                                 [](std::uint8_t v) { return v == 255; });
        kind.side = std::max(image.width, image.height);
        kind.levels = static_cast<int>(std::floor(std::log2(static_cast<float>(kind.side))));
        return kind;
    }
    Source SourceOf(const std::string& sprite, float drawnPixels) {
        const glm::vec2 solid = _atlas.solid();
        if (sprite.empty() || sprite == "white") return {_atlas.texture(), solid, solid, true};
        std::optional<TextureImage> painted;
        auto known = _sprites.find(sprite);
        if (known == _sprites.end()) {
            painted = TextureLibrary::Paint(sprite);
            known = _sprites.emplace(sprite, KindOf(*painted)).first;
        }
        const SpriteKind kind = known->second;
        if (kind.white) return {_atlas.texture(), solid, solid, true};
        if (kind.side == 0) return {_renderer.Texture(sprite), glm::vec2(0), glm::vec2(1)};
        const float lod = std::log2(static_cast<float>(kind.side) / std::max(drawnPixels, 1.0f));
        const int level = std::clamp(static_cast<int>(std::lround(lod)), 0, kind.levels);
        auto placed = _placed.find({sprite, level});
        if (placed == _placed.end()) {
            TextureImage image = painted ? std::move(*painted) : TextureLibrary::Paint(sprite);
            for (int i = 0; i < level; ++i) image = HalveTexture(image);
            const auto region = _atlas.Add(image);
            if (!region) return {_renderer.Texture(sprite), glm::vec2(0), glm::vec2(1)};  // full this frame
            placed = _placed.emplace(std::make_pair(sprite, level), *region).first;
        }
        return {_atlas.texture(), placed->second.uvMin, placed->second.uvMax};
    }

    void DrawImage(const UIDrawItem& item, const Image& image) {
        const Rect& r = item.localRect;
        if (!OnScreen(item)) return;
        const float s = UnitScale(item);
        // Most images set no material colour: skip the lookups, whose long names cost an allocation each.
        const bool plainMaterial = image.material.colors().empty();
        const Color base = plainMaterial ? image.color : image.color * image.material.GetColor("_Color");
        // Gradient fill bars colour their corners: bottom-left, top-left, top-right, bottom-right.
        Color corners[4] = {base, base, base, base};
        const char* names[4] = {"_BottomLeftColor", "_TopLeftColor", "_TopRightColor", "_BottomRightColor"};
        for (int i = 0; i < 4 && !plainMaterial; ++i)
            if (image.material.HasProperty(names[i])) corners[i] = base * image.material.GetColor(names[i]);
        if (base.w <= 0.001f && corners[0].w <= 0.001f && corners[2].w <= 0.001f) return;
        const Source source = SourceOf(image.sprite, DrawnPixels(item));
        if (source.plain)
            UsePlain();
        else
            Use(source.texture);
        const glm::vec2 uvMin = source.uvMin, uvMax = source.uvMax;
        const glm::vec4 rect(r.x * s, r.y * s, r.width * s, r.height * s);
        const glm::vec2 shape(image.cornerRadius * s, 0);
        const float fill = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
        if (fill <= 0) return;
        if (source.plain && fill >= 1) Cover(item, corners, image.cornerRadius * s);
        if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360 && fill < 1) {
            // Fan from the centre; origin 0 bottom, 1 right, 2 top, 3 left.
            const float startAngles[4] = {-0.5f, 0.0f, 0.5f, 1.0f};
            const float start = startAngles[std::clamp(image.fillOrigin, 0, 3)] * glm::pi<float>();
            const float dir = image.fillClockwise ? -1.0f : 1.0f;
            const int steps = std::max(2, static_cast<int>(64 * fill));
            const Corner centre = At(item, {0.5f, 0.5f}, corners, uvMin, uvMax);
            auto edge = [&](float a) {
                glm::vec2 d(std::cos(a), std::sin(a));
                const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
                return At(item, glm::vec2(0.5f) + d * k, corners, uvMin, uvMax);
            };
            for (int i = 0; i < steps; ++i) {
                const float a0 = start + dir * 2 * glm::pi<float>() * fill * i / steps;
                const float a1 = start + dir * 2 * glm::pi<float>() * fill * (i + 1) / steps;
                Triangle(centre, edge(a0), edge(a1), rect, shape);
            }
            return;
        }
        glm::vec2 lo(0), hi(1);
        if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Horizontal) {
            if (image.fillOrigin == 1)
                lo.x = 1 - fill;
            else
                hi.x = fill;
        } else if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Vertical) {
            if (image.fillOrigin == 1)
                lo.y = 1 - fill;
            else
                hi.y = fill;
        }
        Quad(item, lo, hi, corners, glm::mix(uvMin, uvMax, lo), glm::mix(uvMin, uvMax, hi), rect, shape);
    }

    void Quad(const UIDrawItem& item, glm::vec2 lo, glm::vec2 hi, const Color corners[4], glm::vec2 uvLo,
              glm::vec2 uvHi, const glm::vec4& rect, glm::vec2 shape) {
        auto uvAt = [&](glm::vec2 t) {
            return glm::mix(uvLo, uvHi, (t - lo) / glm::max(hi - lo, glm::vec2(1e-6f)));
        };
        Corner a = At(item, {lo.x, lo.y}, corners, {0, 0}, {1, 1}),
               b = At(item, {hi.x, lo.y}, corners, {0, 0}, {1, 1});
        Corner c = At(item, {hi.x, hi.y}, corners, {0, 0}, {1, 1}),
               d = At(item, {lo.x, hi.y}, corners, {0, 0}, {1, 1});
        a.uv = uvAt({lo.x, lo.y});
        b.uv = uvAt({hi.x, lo.y});
        c.uv = uvAt({hi.x, hi.y});
        d.uv = uvAt({lo.x, hi.y});
        Triangle(a, b, c, rect, shape);
        Triangle(a, c, d, rect, shape);
    }

    void DrawRaw(const UIDrawItem& item, const RawImage& raw) {
        const Rect& r = item.localRect;
        if (raw.color.w <= 0.001f || !OnScreen(item)) return;
        Use(_renderer.Texture(raw.texture));
        const Color corners[4] = {raw.color, raw.color, raw.color, raw.color};
        const float s = UnitScale(item);
        const glm::vec2 uvLo(raw.uvRect.x, raw.uvRect.y), uvHi(raw.uvRect.xMax(), raw.uvRect.yMax());
        Quad(item, {0, 0}, {1, 1}, corners, uvLo, uvHi, {r.x * s, r.y * s, r.width * s, r.height * s},
             {0, 0});
    }

    struct Layout {
        Font* font = nullptr;
        std::vector<std::vector<int>> lines;
        float lineHeight = 0;
    };

    Layout LayOut(const std::vector<int>& text, bool bold, float pixels, float lineSpacing, float maxWidth) {
        Layout l;
        l.font = _glyphs.Get(bold, static_cast<int>(std::lround(pixels)));
        if (!l.font) return l;
        l.lines = Wrap(_glyphs, *l.font, text, maxWidth);
        l.lineHeight = (l.font->ascent - l.font->descent + l.font->lineGap) * std::max(lineSpacing, 0.1f);
        return l;
    }

    // A text's glyphs placed in their box, for every copy an outline and a shadow stack of it.
    struct PlacedText {
        struct Line {
            float x, top;  // before a copy's offset and the rounding to whole pixels
            size_t end;    // one past its last quad
        };
        std::vector<Line> lines;
        std::vector<stbtt_aligned_quad> quads;  // y-down from the baseline, as stb lays them out
        std::vector<int> codePoints;            // each quad's
        Font* font = nullptr;
        float ascent = 0;
    };

    // Places the glyphs of `l` aligned in the screen box [lo, hi] (pixels, origin bottom left), putting
    // glyphs drawn for the first time in the atlas.
    void PlaceText(const Layout& l, glm::vec2 lo, glm::vec2 hi, TextAnchor anchor, PlacedText& out) {
        out.lines.clear();
        out.quads.clear();
        out.codePoints.clear();
        out.font = l.font;
        out.ascent = l.font->ascent;
        const int a = static_cast<int>(anchor);
        const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
        const float blockHeight = l.lineHeight * static_cast<float>(l.lines.size());
        float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockHeight) * 0.5f : lo.y + blockHeight;
        for (const auto& line : l.lines) {
            const float w = Width(_glyphs, *l.font, line);
            const float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
            float penX = 0, penY = 0;
            for (int cp : line) {
                const stbtt_packedchar* glyph = _glyphs.Glyph(*l.font, cp);
                if (!glyph) {  // no room in the atlas this frame
                    penX += _glyphs.Advance(*l.font, cp);
                    continue;
                }
                stbtt_aligned_quad q;
                stbtt_packedchar pc = *glyph;
                stbtt_GetPackedQuad(&pc, _glyphAtlas.size(), _glyphAtlas.size(), 0, &penX, &penY, &q, 1);
                if (q.x1 > q.x0) {
                    out.quads.push_back(q);
                    out.codePoints.push_back(cp);
                }
            }
            out.lines.push_back({x, top, out.quads.size()});
            top -= l.lineHeight;
        }
    }

    void EmitText(const PlacedText& placed, const Color& color, glm::vec2 offset) {
        Use(_glyphAtlas.texture());
        const glm::vec4 none(0);
        size_t at = 0;
        for (const PlacedText::Line& line : placed.lines) {
            const float x = std::round(line.x + offset.x);
            const float baseline = std::round(line.top - placed.ascent + offset.y);
            for (; at < line.end; ++at) {
                const stbtt_aligned_quad& q = placed.quads[at];
                // stb lays glyphs out y-down from the baseline; the screen is y-up.
                const Corner c0{{x + q.x0, baseline - q.y1}, {0, 0}, {q.s0, q.t1}, color};
                const Corner c1{{x + q.x1, baseline - q.y1}, {0, 0}, {q.s1, q.t1}, color};
                const Corner c2{{x + q.x1, baseline - q.y0}, {0, 0}, {q.s1, q.t0}, color};
                const Corner c3{{x + q.x0, baseline - q.y0}, {0, 0}, {q.s0, q.t0}, color};
                Triangle(c0, c1, c2, none, {0, 1});
                Triangle(c0, c2, c3, none, {0, 1});
            }
        }
    }

    // The eight outline copies of a text at `d` pixels, each of `color`, as one draw of each glyph's
    // outline. False, with nothing emitted, while the outlines' atlas has no room for one.
    bool EmitOutline(const PlacedText& placed, const Color& color, glm::vec2 d) {
        const Color opaque(glm::vec3(color), 1.0f);  // the copies' alpha is in the outline's texels
        Use(_outlineAtlas.texture());
        const glm::vec4 none(0);
        const float texel = 1.0f / static_cast<float>(_outlineAtlas.size());
        size_t at = 0;
        for (const PlacedText::Line& line : placed.lines) {
            // Each copy rounds its own position to whole pixels, as EmitText does.
            const float x = std::round(line.x), baseline = std::round(line.top - placed.ascent);
            const glm::ivec4 offsets(static_cast<int>(std::round(line.x + d.x) - x),
                                     static_cast<int>(std::round(line.x - d.x) - x),
                                     static_cast<int>(std::round(line.top - placed.ascent + d.y) - baseline),
                                     static_cast<int>(std::round(line.top - placed.ascent - d.y) - baseline));
            for (; at < line.end; ++at) {
                const Font::Outline* o =
                    _glyphs.Outline(*placed.font, placed.codePoints[at], offsets, color.w);
                if (!o) {
                    _item.clear();
                    return false;
                }
                const stbtt_aligned_quad& q = placed.quads[at];
                const float left = x + q.x0 + static_cast<float>(offsets.y),
                            right = x + q.x1 + static_cast<float>(offsets.x),
                            bottom = baseline - q.y1 + static_cast<float>(offsets.w),
                            top = baseline - q.y0 + static_cast<float>(offsets.z);
                const glm::vec2 uv0 = glm::vec2(o->at) * texel,
                                uv1 = glm::vec2(o->at + glm::ivec2(o->w, o->h)) * texel;
                const Corner c0{{left, bottom}, {0, 0}, {uv0.x, uv1.y}, opaque};
                const Corner c1{{right, bottom}, {0, 0}, {uv1.x, uv1.y}, opaque};
                const Corner c2{{right, top}, {0, 0}, {uv1.x, uv0.y}, opaque};
                const Corner c3{{left, top}, {0, 0}, {uv0.x, uv0.y}, opaque};
                Triangle(c0, c1, c2, none, {0, 1});
                Triangle(c0, c2, c3, none, {0, 1});
            }
        }
        return true;
    }

    void EmitStyled(const Layout& l, glm::vec2 lo, glm::vec2 hi, TextAnchor anchor, const Color& color,
                    bool outline, const Color& outlineColor, glm::vec2 outlineDistance, bool shadow,
                    const Color& shadowColor, glm::vec2 shadowDistance, float unit) {
        if (!l.font) return;
        // Placed on the first copy that shows: a text too faint to draw puts no glyph in the atlas.
        bool placed = false;
        auto emit = [&](const Color& copyColor, glm::vec2 offset) {
            if (copyColor.w <= 0.001f) return;
            if (!placed) PlaceText(l, lo, hi, anchor, _placedText);
            placed = true;
            EmitText(_placedText, copyColor, offset);
        };
        if (shadow) emit(shadowColor * glm::vec4(1, 1, 1, color.w), shadowDistance * unit);
        if (outline) {
            const glm::vec2 d = glm::max(glm::abs(outlineDistance) * unit, glm::vec2(1));
            // Eight copies stack where they overlap: each gets the alpha that makes the stack as
            // transparent as the text, so a fading text fades instead of darkening to its outline.
            const float opaqueStack = 1.0f - std::pow(1.0f - glm::clamp(outlineColor.w, 0.0f, 1.0f), 8.0f);
            const float stack = opaqueStack * glm::clamp(color.w, 0.0f, 1.0f);
            const float each = stack >= 1 ? 1.0f : 1.0f - std::pow(1.0f - stack, 1.0f / 8.0f);
            // Copies of one colour and alpha stack to a coverage of their own: one draw paints the same.
            // Not for a fading text, whose alpha changes every frame: each would put new glyphs in the atlas.
            bool outlined = false;
            if (color.w >= 1 && each > 0.001f) {
                if (!placed) PlaceText(l, lo, hi, anchor, _placedText);
                placed = true;
                outlined = EmitOutline(_placedText, Color(glm::vec3(outlineColor), each), d);
            }
            if (!outlined)
                for (glm::vec2 o :
                     {glm::vec2(-d.x, -d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, d.y),
                      glm::vec2(0, d.y), glm::vec2(0, -d.y), glm::vec2(d.x, 0), glm::vec2(-d.x, 0)})
                    emit(Color(glm::vec3(outlineColor), each), o);
        }
        emit(color, {0, 0});
    }

    // Everything DrawText reads, hashed: a label whose hash holds is emitted as it was last frame.
    std::uint64_t TextInputs(const UIDrawItem& item, const Text& text) const {
        const float values[] = {item.localRect.x,
                                item.localRect.y,
                                item.localRect.width,
                                item.localRect.height,
                                item.scaleFactor,
                                text.fontSize,
                                text.lineSpacing,
                                text.resizeTextMinSize,
                                text.resizeTextMaxSize,
                                static_cast<float>(text.alignment),
                                static_cast<float>(text.bold()),
                                static_cast<float>(text.richText),
                                static_cast<float>(text.resizeTextForBestFit),
                                static_cast<float>(text.outline),
                                static_cast<float>(text.shadow),
                                static_cast<float>(_glyphs.generation)};
        std::uint64_t h = TileDamage::Hash(text.text.data(), text.text.size(), 0x7e47);
        h = TileDamage::Hash(values, sizeof values, h);
        h = TileDamage::Hash(&item.toCanvas, sizeof item.toCanvas, h);
        const glm::vec4 colours[] = {
            text.color, text.outlineColor, text.shadowColor, {text.outlineDistance, text.shadowDistance}};
        return TileDamage::Hash(colours, sizeof colours, h);
    }

    void DrawText(const UIDrawItem& item, const Text& text) {
        if (text.text.empty() || text.color.w <= 0.001f) return;
        Commit();
        LaidOutText& laidOut = _texts[&text];
        const std::uint64_t inputs = TextInputs(item, text);
        laidOut.frame = _frame;
        if (laidOut.inputs == inputs && inputs != 0) {
            for (const Emitted& part : laidOut.parts) {
                _itemProgram = part.program;
                _itemTexture = part.texture;
                _itemPlain = false;
                Place(part.data, part.drawn);
            }
            return;
        }
        laidOut.parts.clear();
        _recording = &laidOut.parts;
        LayOutText(item, text);
        Commit();
        _recording = nullptr;
        // Glyphs the atlas had no room for are missing: lay it out again once it has been refilled.
        laidOut.inputs = _glyphAtlas.Full() ? 0 : inputs;
    }

    void LayOutText(const UIDrawItem& item, const Text& text) {
        // A panel hidden by a zero scale keeps its labels active; their glyphs must not gather in a speck.
        if (glm::length(glm::vec2(item.toCanvas[0])) < 1e-6f ||
            glm::length(glm::vec2(item.toCanvas[1])) < 1e-6f)
            return;
        const Rect& r = item.localRect;
        const float unit = UnitScale(item);
        glm::vec2 lo = ToScreen(item, r.min()), hi = ToScreen(item, r.max());
        const glm::vec2 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
        const std::vector<int> cps = Utf8(text.richText ? StripTags(text.text) : text.text);
        const float boxW = mx.x - mn.x, boxH = mx.y - mn.y;
        float size = text.fontSize;
        Layout layout = LayOut(cps, text.bold(), size * unit, text.lineSpacing, boxW);
        if (text.resizeTextForBestFit) {
            size = text.resizeTextMaxSize;
            const float minSize = std::min(text.resizeTextMinSize, text.resizeTextMaxSize);
            for (;;) {
                layout = LayOut(cps, text.bold(), size * unit, text.lineSpacing, boxW);
                if (!layout.font) break;
                float widest = 0;
                for (const auto& line : layout.lines)
                    widest = std::max(widest, Width(_glyphs, *layout.font, line));
                const bool fits =
                    widest <= boxW + 0.5f && layout.lineHeight * layout.lines.size() <= boxH + 0.5f;
                if (fits || size <= minSize) break;
                size = std::max(minSize, size - std::max(1.0f, size * 0.08f));
            }
        }
        EmitStyled(layout, mn, mx, text.alignment, text.color, text.outline, text.outlineColor,
                   text.outlineDistance, text.shadow, text.shadowColor, text.shadowDistance, unit);
    }

    // World texts sit under the canvases: projected to the screen at the size they have at their depth.
    void DrawWorldTexts(World& world, int width, int height) {
        Camera* camera = Camera::main();
        if (!camera) return;
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        (void)aspect;
        for (TextMesh* t : world.FindObjectsOfType<TextMesh>()) {
            if (!t->enabled() || t->text.empty() || t->color.w <= 0.001f) continue;
            const glm::vec3 p = t->transform().position();
            const glm::vec3 toPoint = p - camera->transform().position();
            const float depth = glm::dot(toPoint, camera->transform().forward());
            if (depth <= camera->nearClipPlane) continue;
            const glm::vec3 vp = camera->WorldToViewportPoint(p);
            const glm::vec2 at(vp.x * width, vp.y * height);
            const float pixelsPerUnit =
                height / (2 * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
            const float scale = std::abs(t->transform().lossyScale().y);
            const float pixels = t->worldHeight() * scale * pixelsPerUnit;
            if (pixels < 3) continue;
            const bool bold = t->fontStyle == FontStyle::Bold || t->fontStyle == FontStyle::BoldAndItalic;
            const Layout l = LayOut(Utf8(t->text), bold, pixels, 1, 0);
            EmitStyled(l, at, at, t->anchor, t->color, t->outline, t->outlineColor, {1, -1}, false, {}, {},
                       std::max(1.0f, pixels / 24));
        }
    }

    Renderer& _renderer;
    RenderStats* _stats = nullptr;
    GLuint _program, _plain, _vao = 0, _vbo = 0;
    bool _drewFrame = false;
    bool _itemPlain = false;   // the element is of one colour
    std::vector<Batch> _open;  // drawn in this order; kept for their capacity
    int _openCount = 0;
    GLuint _itemProgram = 0, _itemTexture = 0, _usedProgram = 0;
    GLint _screenLoc = -1, _texLoc = -1, _plainScreenLoc = -1;
    int _width = 0, _height = 0;
    std::vector<float> _item;         // the quads of the element being emitted
    std::vector<glm::vec4> _covered;  // opaque screen rects of the frame laid out
    std::vector<Drawn> _drawn;
    bool _atlasRefilled = false;
    std::vector<float> _subset;
    const std::vector<PixelRect>* _within = nullptr;  // the boxes this frame redraws, or all of it
    PlacedText _placedText;                           // kept for its capacity
    std::unordered_map<const Text*, LaidOutText> _texts;
    std::vector<Emitted>* _recording = nullptr;  // where Commit copies elements while a label is laid out
    long long _frame = 0;
    bool _prepared = false;
    UIAtlas _atlas{512};  // icons: a few dozen at a few sizes
    UIAtlas _glyphAtlas{1024, UIAtlas::Texels::Coverage};
    UIAtlas _outlineAtlas{1024, UIAtlas::Texels::Coverage};
    Glyphs _glyphs{_glyphAtlas, _outlineAtlas};
    std::map<std::string, SpriteKind> _sprites;
    std::map<std::pair<std::string, int>, UIAtlas::Region> _placed;  // (sprite, mip level)
};

}  // namespace

std::unique_ptr<Renderer::Overlay> MakeUIPass(Renderer& renderer, const std::filesystem::path& shaderFolder) {
    std::string error;
    ShaderProgram program;
    if (!LoadShaderProgram(shaderFolder, "ui", program, error)) {
        Debug::LogError("UI pass disabled: " + error);
        return nullptr;
    }
    // Optional: without it plain shapes are drawn through the first, from the atlas's white patch.
    ShaderProgram plain;
    if (!LoadShaderProgram(shaderFolder, "ui", plain, error, "#define PLAIN 1")) {
        Debug::LogWarning("UI shapes drawn the slow way: " + error);
        plain.id = 0;
    }
    return std::make_unique<UIPass>(renderer, program.id, plain.id);
}

}  // namespace engine::gl
