// The logo is drawn from distance fields (strokes, rings, rounded boxes), so its edges stay smooth at any
// texture size and the letters need no font.
#include "scenes/logo.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;

float Segment(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// A ring's centre line; with `rightHalfOnly` only the half at x >= centre (the bowl of a P).
float Ring(vec2 p, vec2 centre, float radius, bool rightHalfOnly = false) {
    const vec2 d = p - centre;
    if (rightHalfOnly && d.x < 0)
        return std::min(glm::length(d - vec2(0, radius)), glm::length(d + vec2(0, radius)));
    return std::abs(glm::length(d) - radius);
}

float RoundedBox(vec2 p, vec2 half, float radius) {
    const vec2 q = glm::abs(p) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Close to the true distance near an ellipse, which is all the track's thin bands need.
float Ellipse(vec2 p, vec2 radii) {
    const float k0 = glm::length(p / radii);
    const float k1 = glm::length(p / (radii * radii));
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radii.x, radii.y);
}

float Coverage(float distance, float pixel) {
    return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

vec3 Hex(unsigned rgb) {
    return vec3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f;
}

// Straight-alpha "over".
void Over(vec4& dst, vec3 colour, float alpha) {
    if (alpha <= 0) return;
    const float out = alpha + dst.a * (1 - alpha);
    const vec3 rgb = (colour * alpha + vec3(dst) * dst.a * (1 - alpha)) / std::max(out, 1e-6f);
    dst = vec4(rgb, out);
}

// One letter: strokes and rings in a box of `width` by the cap height, origin at its bottom left.
struct Glyph {
    float width;
    std::vector<std::array<vec2, 2>> strokes;
    std::vector<vec3> rings;  // centre x, centre y, radius
    bool bowl = false;        // rings are right halves only
    bool hub = false;         // a dot in the middle, so the O reads as a wheel
};

constexpr float kCap = 0.2f;       // cap height between stroke centres
constexpr float kStroke = 0.036f;  // stroke half width
constexpr float kOutline = 0.02f;
constexpr float kGap = 0.035f;

std::vector<Glyph> NameGlyphs() {
    const float h = kCap, bowl = kCap * 0.28f;
    const Glyph L{0.11f, {{vec2(0, 0), vec2(0, h)}, {vec2(0, 0), vec2(0.11f, 0)}}, {}};
    const Glyph O{h, {}, {vec3(h / 2, h / 2, h / 2)}, false, true};
    const Glyph P{0.07f + bowl,
                  {{vec2(0, 0), vec2(0, h)},
                   {vec2(0, h), vec2(0.07f, h)},
                   {vec2(0, h - 2 * bowl), vec2(0.07f, h - 2 * bowl)}},
                  {vec3(0.07f, h - bowl, bowl)},
                  true};
    const Glyph I{0, {{vec2(0, 0), vec2(0, h)}}, {}};
    const Glyph N{
        0.145f,
        {{vec2(0, 0), vec2(0, h)}, {vec2(0, h), vec2(0.145f, 0)}, {vec2(0.145f, 0), vec2(0.145f, h)}},
        {}};
    const Glyph E{0.11f,
                  {{vec2(0, 0), vec2(0, h)},
                   {vec2(0, h), vec2(0.11f, h)},
                   {vec2(0, h / 2), vec2(0.09f, h / 2)},
                   {vec2(0, 0), vec2(0.11f, 0)}},
                  {}};
    return {L, O, O, P, L, I, N, E};
}

struct PlacedGlyph {
    Glyph glyph;
    vec2 origin;
};

struct Name {
    std::vector<PlacedGlyph> glyphs;
    vec2 lo, hi;  // bounds including outline and shadow
};

Name LayOutName(float aspect, float baseline) {
    Name name;
    std::vector<Glyph> glyphs = NameGlyphs();
    float total = 0;
    for (const Glyph& g : glyphs) total += g.width + 2 * kStroke;
    total += kGap * static_cast<float>(glyphs.size() - 1);
    float x = (aspect - total) / 2 + kStroke;
    for (Glyph& g : glyphs) {
        const float width = g.width;
        name.glyphs.push_back({std::move(g), vec2(x, baseline)});
        x += width + 2 * kStroke + kGap;
    }
    const float pad = kStroke + kOutline + 0.04f;
    name.lo = vec2((aspect - total) / 2, baseline) - vec2(pad);
    name.hi = vec2((aspect + total) / 2, baseline + kCap) + vec2(pad);
    return name;
}

// Distance to the name's stroke centre lines; `hubs` gets the distance to the wheels' hub dots.
float NameDistance(const Name& name, vec2 p, float& hubs) {
    float best = 1e9f;
    hubs = 1e9f;
    for (const PlacedGlyph& placed : name.glyphs) {
        const vec2 q = p - placed.origin;
        // Beyond the outline and the shadow's offset a glyph adds nothing.
        constexpr float reach = kStroke + kOutline + 0.035f;
        if (q.x < -reach || q.x > placed.glyph.width + reach) continue;
        for (const auto& s : placed.glyph.strokes) best = std::min(best, Segment(q, s[0], s[1]));
        for (const vec3& r : placed.glyph.rings) {
            best = std::min(best, Ring(q, vec2(r), r.z, placed.glyph.bowl));
            if (placed.glyph.hub) hubs = std::min(hubs, glm::length(q - vec2(r)) - kCap * 0.12f);
        }
    }
    return best;
}

struct Cart {
    vec3 body;
    bool engine;
    vec2 at{0}, tangent{0}, up{0};  // where it rides and its frame, set once
};

struct Scene {
    float aspect;
    vec2 loopCentre{0}, loopRadii{0};
    Name name;
    std::vector<Cart> train;
};

vec2 OnLoop(const Scene& s, float angle) {
    return s.loopCentre + s.loopRadii * vec2(std::cos(angle), std::sin(angle));
}

void PaintTrack(const Scene& s, vec2 p, float pixel, vec4& out) {
    const vec2 q = p - s.loopCentre;
    const float d = Ellipse(q, s.loopRadii);
    if (std::abs(d) > 0.08f) return;
    Over(out, Hex(0x6E5A48), Coverage(std::abs(d) - 0.062f, pixel));  // the bed's edge
    Over(out, Hex(0xD9CCAA), Coverage(std::abs(d) - 0.052f, pixel));
    const float t = std::atan2(q.y / s.loopRadii.y, q.x / s.loopRadii.x) / (2 * kPi) * 44;
    const float across =
        std::abs(t - std::floor(t) - 0.5f) * (2 * kPi / 44) * glm::length(s.loopRadii) * 0.7f;
    Over(out, Hex(0x8A6F5A), Coverage(std::max(across - 0.012f, std::abs(d) - 0.046f), pixel));
    for (float side : {-1.0f, 1.0f})
        Over(out, Hex(0xE4E8F0), Coverage(std::abs(d - side * 0.024f) - 0.0075f, pixel));
}

void PaintCart(const Cart& cart, vec2 p, float pixel, vec4& out) {
    const vec2 d = p - cart.at;
    if (std::abs(d.x) > 0.2f || std::abs(d.y) > 0.2f) return;
    const vec2 tangent = cart.tangent, up = cart.up;
    vec2 local(glm::dot(d, tangent), glm::dot(d, up));
    if (glm::length(local) > 0.2f) return;
    const vec3 dark = Hex(0x1E2A44);
    const vec2 half(0.068f, 0.04f);
    const vec2 body = local - vec2(0, 0.058f);
    float shape = RoundedBox(body, half, 0.018f);
    if (cart.engine) {
        const float cab = RoundedBox(body - vec2(-0.03f, 0.05f), vec2(0.032f, 0.03f), 0.01f);
        const float chimney = RoundedBox(body - vec2(0.036f, 0.055f), vec2(0.012f, 0.025f), 0.005f);
        shape = std::min(shape, std::min(cab, chimney));
    }
    float wheels = 1e9f;
    for (float x : {-0.038f, 0.038f}) wheels = std::min(wheels, glm::length(local - vec2(x, 0.02f)) - 0.02f);
    Over(out, dark, Coverage(std::min(shape, wheels) - 0.009f, pixel));
    Over(out, cart.body, Coverage(shape, pixel));
    // A light band along the top catches the sun.
    Over(out, glm::mix(cart.body, vec3(1), 0.35f), Coverage(std::max(shape, 0.012f - body.y), pixel) * 0.8f);
    if (cart.engine) {
        const float window = RoundedBox(body - vec2(-0.03f, 0.052f), vec2(0.016f, 0.014f), 0.005f);
        Over(out, Hex(0xBDE7FF), Coverage(window, pixel));
        Over(out, Hex(0xFFE066), Coverage(glm::length(body - vec2(half.x, 0.0f)) - 0.014f, pixel));
    } else {
        Over(out, vec3(1),
             Coverage(std::abs(body.y + 0.006f) - 0.007f, pixel) *
                 Coverage(std::abs(body.x) - half.x + 0.01f, pixel));
    }
    Over(out, Hex(0x3A3F4B), Coverage(wheels, pixel));
    Over(out, Hex(0xC9CED8), Coverage(wheels + 0.012f, pixel));
}

void PaintName(const Scene& s, vec2 p, float pixel, vec4& out) {
    const Name& n = s.name;
    if (p.x < n.lo.x || p.x > n.hi.x || p.y < n.lo.y || p.y > n.hi.y) return;
    float hubs = 0, shadowHubs = 0;
    const float d = NameDistance(n, p, hubs) - kStroke;
    const vec3 dark = Hex(0x1E2A44);
    // The shadow only shows where the outline does not cover it.
    if (d - kOutline > -pixel) {
        const float shadow = NameDistance(n, p + vec2(0.006f, 0.022f), shadowHubs) - kStroke - kOutline;
        Over(out, dark, Coverage(shadow, pixel) * 0.45f);
    }
    Over(out, dark, Coverage(d - kOutline, pixel));
    // A warm vertical gradient with a lighter upper half, as on a sign.
    const float v =
        std::clamp((p.y - n.glyphs.front().origin.y + kStroke) / (kCap + 2 * kStroke), 0.0f, 1.0f);
    vec3 fill = glm::mix(Hex(0xFF8C1A), Hex(0xFFD23F), v);
    if (v > 0.55f) fill = glm::mix(fill, Hex(0xFFF3B0), 0.45f);
    Over(out, fill, Coverage(d, pixel));
    Over(out, dark, Coverage(hubs, pixel));
}

Scene MakeScene(float aspect) {
    Scene s;
    s.aspect = aspect;
    s.loopCentre = vec2(aspect / 2, 0.47f);
    s.loopRadii = vec2(aspect / 2 - 0.1f, 0.33f);
    s.name = LayOutName(aspect, 0.37f);
    // Running clockwise over the top, the engine at the front.
    const vec3 colours[] = {Hex(0xD1495B), Hex(0xE9C46A), Hex(0x2A9D8F), Hex(0x57B65F)};
    for (int i = 0; i < 4; ++i) {
        const float angle = kPi / 2 - 0.28f + 0.2f * static_cast<float>(i);
        Cart cart{colours[i], i == 0};
        cart.at = OnLoop(s, angle);
        // Clockwise is forward, so the engine's front (+x) leads; "up" points out of the loop.
        cart.tangent =
            glm::normalize(vec2(s.loopRadii.x * std::sin(angle), -s.loopRadii.y * std::cos(angle)));
        cart.up = vec2(-cart.tangent.y, cart.tangent.x);
        if (glm::dot(cart.up, cart.at - s.loopCentre) < 0) cart.up = -cart.up;
        s.train.push_back(cart);
    }
    return s;
}

}  // namespace

engine::TextureImage PaintLogo(int width, int height) {
    engine::TextureImage image;
    image.width = std::max(1, width);
    image.height = std::max(1, height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const float unit = static_cast<float>(image.height);
    const Scene scene = MakeScene(static_cast<float>(image.width) / unit);
    const float pixel = 1.0f / unit;
    // Most of the picture is clear: a tile far from every part (the fields grow no faster than the
    // distance) is left as it is.
    constexpr int kTile = 16;
    const float reach = kTile * pixel * 0.75f;
    for (int ty = 0; ty < image.height; ty += kTile)
        for (int tx = 0; tx < image.width; tx += kTile) {
            const vec2 centre(static_cast<float>(tx) + kTile / 2.0f, static_cast<float>(ty) + kTile / 2.0f);
            const vec2 c = centre * pixel;
            const bool track = std::abs(Ellipse(c - scene.loopCentre, scene.loopRadii)) < 0.08f + 2 * reach;
            bool carts = false;
            for (const Cart& cart : scene.train) carts = carts || glm::length(c - cart.at) < 0.2f + reach;
            float hubs = 0;
            const bool name = NameDistance(scene.name, c, hubs) < kStroke + kOutline + 0.03f + reach;
            if (!track && !carts && !name) continue;
            for (int y = ty; y < std::min(ty + kTile, image.height); ++y)
                for (int x = tx; x < std::min(tx + kTile, image.width); ++x) {
                    const vec2 p((static_cast<float>(x) + 0.5f) * pixel,
                                 (static_cast<float>(y) + 0.5f) * pixel);
                    vec4 colour(0);
                    if (track) PaintTrack(scene, p, pixel, colour);
                    if (carts)
                        for (const Cart& cart : scene.train) PaintCart(cart, p, pixel, colour);
                    if (name) PaintName(scene, p, pixel, colour);
                    std::uint8_t* texel =
                        &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
                    for (int i = 0; i < 4; ++i)
                        texel[i] =
                            static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
                }
        }
    return image;
}

void RegisterLogo() {
    engine::TextureLibrary::Register(kLogoTexture, [] { return PaintLogo(768, 384); });
}
