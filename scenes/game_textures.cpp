// The game's textures, made in code (there are no image files): each is a small function of the texel
// coordinate, painted the first time something draws with it.
#include "scenes/game_textures.h"

#include "platform/texture_library.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::TextureImage;

// Builds the game's textures from functions of uv and files them by name. Table pairs a name with
// a painter that takes no arguments, and RegisterGameTextures hands those pairs to the texture
// library, so no texel is computed until a painter is called. Many shapes are signed distances,
// negative inside: min joins two shapes, max keeps their overlap, and max with a negated shape
// cuts a hole. Fill then turns the distance into alpha or a blend weight. In the pictures v grows
// upward.
TextureImage Paint(int size, const std::function<glm::vec4(glm::vec2)>& shader) {
    return engine::PaintTexture(size, shader);
}
// For patterns that must meet themselves at the uv borders. A pattern painted through here needs a
// whole number of repeats across 0 to 1, or a seam shows where copies touch.
TextureImage Tiling(int size, const std::function<glm::vec4(glm::vec2)>& shader) {
    return engine::PaintTexture(size, shader, true);
}

// Cubic ramp from 0 at edge0 to 1 at edge1, flat at both ends. The edges may be given in falling
// order, which reverses the ramp, but they must differ because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Anti-aliased inside test for a signed distance in uv units.
float Fill(float distance, float px) {
    // Gives 1 at -px, 0.5 on the outline and 0 at +px, so the soft edge is 2 * px wide. With 0.012
    // on a 128 texel icon that is about three texels. The distance must be in roughly the same
    // units as px.
    return 1.0f - Smooth(-px, px, distance);
}

// Five-pointed star around the origin with one point straight up. The outline radius runs linearly
// with the angle, from r at a point to inner in the notch 36 degrees away. The result is the
// radial gap to that outline, not the true nearest distance.
float Star(glm::vec2 p, float r, float inner) {
    const float a = std::atan2(p.x, p.y);
    const float seg = 2 * 3.14159265f / 5;
    // atan2 goes down to -pi and fmod keeps the sign of its input, so whole turns of seg are added
    // first to keep the remainder positive.
    const float local = std::fmod(a + 100 * seg, seg) - seg / 2;
    const float k = std::abs(local) / (seg / 2);
    const float edge = glm::mix(r, inner, 1 - k);
    return glm::length(p) - edge;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new texture needs only a new entry here.
const std::vector<std::pair<std::string, engine::TexturePainter>>& Table() {
    static const std::vector<std::pair<std::string, engine::TexturePainter>> table = {
        // Diagonal two-tone bands; scrolling the offset makes them run.
        {"stripes",
         [] {
             return Tiling(64, [](glm::vec2 uv) {
                 // Four repeats in u and two in v: the sum changes by a whole number from one
                 // border to the other, so the bands join up.
                 const float s = std::fmod(uv.x * 4 + uv.y * 2, 1.0f);
                 // The band is 0 up to 0.45, 1 from 0.5 to 0.95 and back to 0 at 1. It has to end
                 // at 0 because s jumps from 1 to 0 there, and any other value would leave a hard
                 // line.
                 const float band = Smooth(0.45f, 0.5f, s) - Smooth(0.95f, 1.0f, s);
                 return glm::vec4(glm::mix(glm::vec3(1), glm::vec3(0.78f), band), 1);
             });
         }},
        // A door leaf: frame, two inset panels and a handle; the upper half of v is a brighter variant so an
        // offset of 0.5 in v switches between resting and lit.
        {"door",
         [] {
             return Tiling(128, [](glm::vec2 uv) {
                 const bool lit = uv.y >= 0.5f;
                 // Each half of v is stretched to a full leaf, so both variants share one layout:
                 // v = 0.25 and v = 0.75 both give p.y = 0.5.
                 glm::vec2 p(std::fmod(uv.x, 1.0f), std::fmod(uv.y, 0.5f) * 2);
                 float shade = 1.0f;
                 const bool frame = p.x < 0.08f || p.x > 0.92f || p.y < 0.06f || p.y > 0.94f;
                 const bool panelA = p.x > 0.2f && p.x < 0.8f && p.y > 0.55f && p.y < 0.85f;
                 const bool panelB = p.x > 0.2f && p.x < 0.8f && p.y > 0.15f && p.y < 0.45f;
                 if (frame) shade = 0.72f;
                 if (panelA || panelB) shade = 0.86f;
                 // The handle sits between the panels, which stop at 0.45 and start again at 0.55,
                 // so it covers neither of them.
                 if (glm::length(p - glm::vec2(0.78f, 0.5f)) < 0.05f) shade = 0.55f;
                 const float boost = lit ? 1.0f : 0.92f;
                 return glm::vec4(glm::vec3(shade * boost), 1);
             });
         }},
        // A row of round bulbs on a dark strip; scrolled in u they chase along the gate.
        {"lights",
         [] {
             return Tiling(64, [](glm::vec2 uv) {
                 // Cell coordinates run from -0.5 to 0.5 around each bulb, four across and two up.
                 // A cell is 0.25 by 0.5 in uv, so the bulbs look round where the surface is twice
                 // as long along u as along v.
                 const glm::vec2 cell(std::fmod(uv.x * 4, 1.0f) - 0.5f, std::fmod(uv.y * 2, 1.0f) - 0.5f);
                 const float bulb = Fill(glm::length(cell) - 0.3f, 0.04f);
                 // Falling edges: the glow is 0.4 within 0.1 of the centre and 0 from 0.5 on, so
                 // it dies out at the cell border and neighbours meet without a seam.
                 const float glow = Smooth(0.5f, 0.1f, glm::length(cell)) * 0.4f;
                 return glm::vec4(
                     glm::mix(glm::vec3(0.35f), glm::vec3(1.0f, 0.95f, 0.7f), std::max(bulb, glow)), 1);
             });
         }},
        {"checker",
         [] {
             return Tiling(64, [](glm::vec2 uv) {
                 // The parity of column plus row picks the shade. Eight squares a side is even, so
                 // the alternation carries on across the border.
                 const int c = (static_cast<int>(uv.x * 8) + static_cast<int>(uv.y * 8)) & 1;
                 return glm::vec4(glm::vec3(c ? 1.0f : 0.85f), 1);
             });
         }},
        {"circle",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 // Radius 0.46 plus the 0.02 soft edge ends at 0.48, just inside the picture, so
                 // the rim is not clipped.
                 return glm::vec4(1, 1, 1, Fill(glm::length(uv - 0.5f) - 0.46f, 0.02f));
             });
         }},
        {"soft",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 const float d = glm::length(uv - 0.5f) * 2;
                 // In the corners d reaches about 1.41. Without the max, pow would get a negative
                 // base with a fractional exponent and return NaN. Halfway out, d = 0.5 gives an
                 // alpha of about 0.35.
                 return glm::vec4(1, 1, 1, std::pow(std::max(0.0f, 1 - d), 1.5f));
             });
         }},
        // A thin line along x, fading at both ends: speed lines, turned along the motion on screen.
        {"streak",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 const float across = Fill(std::abs(uv.y - 0.5f) - 0.06f, 0.025f);
                 const float along = std::sin(3.14159265f * std::clamp(uv.x, 0.0f, 1.0f));
                 // Squaring the sine makes the ends fade more gently: at u = 0.25 the alpha is 0.5
                 // rather than 0.71.
                 return glm::vec4(1, 1, 1, across * along * along);
             });
         }},
        {"ring",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 // A band 0.06 either side of radius 0.4, so it spans 0.34 to 0.46 and its outer
                 // edge matches the disc of "circle".
                 const float d = std::abs(glm::length(uv - 0.5f) - 0.4f) - 0.06f;
                 return glm::vec4(1, 1, 1, Fill(d, 0.02f));
             });
         }},
        {"star",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 return glm::vec4(1, 1, 1, Fill(Star(uv - 0.5f, 0.48f, 0.2f), 0.02f));
             });
         }},
        {"heart",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 glm::vec2 p = (uv - glm::vec2(0.5f, 0.42f)) * 2.4f;
                 // Mirrors the right half onto the left, and also keeps the square root below from
                 // getting a negative number.
                 p.x = std::abs(p.x);
                 // An implicit curve, not a distance: the square root lifts a circle's sides into
                 // two lobes. The soft width passed to Fill is therefore in units of q, not uv.
                 const float q = p.x * p.x + std::pow(p.y - std::sqrt(p.x) * 0.7f, 2.0f) - 0.9f;
                 return glm::vec4(1, 1, 1, Fill(q, 0.05f));
             });
         }},
        // A happy face for the passengers' emoji: yellow disc, dark eyes and smile.
        {"smile",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - 0.5f;
                 const float face = Fill(glm::length(p) - 0.46f, 0.02f);
                 glm::vec3 c(1.0f, 0.82f, 0.25f);
                 const float eyes = std::max(Fill(glm::length(p - glm::vec2(-0.15f, 0.1f)) - 0.06f, 0.02f),
                                             Fill(glm::length(p - glm::vec2(0.15f, 0.1f)) - 0.06f, 0.02f));
                 const float mouthRing = std::abs(glm::length(p - glm::vec2(0, 0.02f)) - 0.25f) - 0.035f;
                 // Keeps only the lower part of the ring, which leaves the smile.
                 const float mouth = p.y < -0.05f ? Fill(mouthRing, 0.02f) : 0.0f;
                 c = glm::mix(c, glm::vec3(0.3f, 0.18f, 0.1f), std::max(eyes, mouth));
                 // Eyes and mouth change only the colour; the alpha comes from the disc alone.
                 return glm::vec4(c, face);
             });
         }},
        {"coin",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - 0.5f;
                 const float d = glm::length(p);
                 glm::vec3 c = glm::mix(glm::vec3(1.0f, 0.86f, 0.3f), glm::vec3(0.93f, 0.66f, 0.12f),
                                        Smooth(0.3f, 0.34f, d));
                 return glm::vec4(c, Fill(d - 0.46f, 0.02f));
             });
         }},
        // UI panels and pills take their shape from the image's corner radius; the texture stays plain.
        {"rounded", [] { return Paint(4, [](glm::vec2) { return glm::vec4(1); }); }},
        {"pill", [] { return Paint(4, [](glm::vec2) { return glm::vec4(1); }); }},
        // Icons are white on clear so the image colour tints them.
        {"gear",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - 0.5f;
                 const float a = std::atan2(p.y, p.x);
                 // Eight teeth. The ramp squares off the cosine, giving flat tops and gaps with
                 // short flanks, and a whole multiple of the angle avoids a break where atan2
                 // wraps.
                 const float teeth = Smooth(-0.2f, 0.2f, std::cos(a * 8));
                 const float outer = glm::length(p) - glm::mix(0.33f, 0.45f, teeth);
                 const float hole = 0.13f - glm::length(p);
                 return glm::vec4(1, 1, 1, Fill(std::max(outer, hole), 0.012f));
             });
         }},
        {"cart",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 // Offset from the box's half size, with the four quadrants folded into one.
                 // Below, the positive part measures the distance outside and the larger component
                 // the depth inside.
                 const glm::vec2 body = glm::abs(uv - glm::vec2(0.5f, 0.52f)) - glm::vec2(0.36f, 0.17f);
                 const float box =
                     glm::length(glm::max(body, 0.0f)) + std::min(std::max(body.x, body.y), 0.0f);
                 const float wheels = std::min(glm::length(uv - glm::vec2(0.3f, 0.24f)),
                                               glm::length(uv - glm::vec2(0.7f, 0.24f))) -
                                      0.11f;
                 const float window =
                     -(std::max(std::abs(uv.x - 0.5f) - 0.25f, std::abs(uv.y - 0.56f) - 0.06f));
                 // Taking off 0.04 grows the box by that much and rounds its corners. The window
                 // is cut before the wheels are joined, so it can pierce only the body.
                 return glm::vec4(1, 1, 1, Fill(std::min(std::max(box - 0.04f, window), wheels), 0.012f));
             });
         }},
        // Three small discs becoming one big one.
        {"merge",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 float d = glm::length(uv - glm::vec2(0.74f, 0.5f)) - 0.19f;
                 for (float y : {0.22f, 0.5f, 0.78f})
                     d = std::min(d, glm::length(uv - glm::vec2(0.17f, y)) - 0.1f);
                 const float shaft = std::max(std::abs(uv.x - 0.38f) - 0.08f, std::abs(uv.y - 0.5f) - 0.035f);
                 // A triangle whose tip at 0.54 stops just short of the big disc's left edge at
                 // 0.74 - 0.19 = 0.55. The next line closes its back at 0.42, where it is about
                 // 0.13 high either side.
                 const float head = std::max(uv.x - 0.54f, std::abs(uv.y - 0.5f) - (0.54f - uv.x) * 1.1f);
                 d = std::min(d, std::min(shaft, std::max(head, 0.42f - uv.x)));
                 return glm::vec4(1, 1, 1, Fill(d, 0.012f));
             });
         }},
        // A short piece of track under an upward arrow: a longer rail.
        {"rail",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 float d = std::min(std::abs(uv.x - 0.3f), std::abs(uv.x - 0.7f)) - 0.04f;
                 // Trims the endless rails to v from 0.06 to 0.7. The sleepers are joined
                 // afterwards so that this cut leaves them alone.
                 d = std::max(d, std::abs(uv.y - 0.38f) - 0.32f);
                 for (float y : {0.14f, 0.32f, 0.5f})
                     d = std::min(d, std::max(std::abs(uv.x - 0.5f) - 0.3f, std::abs(uv.y - y) - 0.035f));
                 // The arrowhead narrows to its tip at 0.95. Its base at 0.66 lies below the rail
                 // ends at 0.7, so the two merge.
                 const float arrow = std::max(std::abs(uv.x - 0.5f) - (0.95f - uv.y) * 0.9f, 0.66f - uv.y);
                 d = std::min(d, std::max(arrow, uv.y - 0.95f));
                 return glm::vec4(1, 1, 1, Fill(d, 0.012f));
             });
         }},
        {"video",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 const glm::vec2 body = glm::abs(uv - glm::vec2(0.4f, 0.5f)) - glm::vec2(0.3f, 0.22f);
                 const float box =
                     glm::length(glm::max(body, 0.0f)) + std::min(std::max(body.x, body.y), 0.0f);
                 // The wedge starts at 0.68, inside the body that reaches 0.75, so no gap opens
                 // between them as it widens to the right.
                 const float lens = std::max(std::abs(uv.y - 0.5f) - (uv.x - 0.68f) * 0.9f, uv.x - 0.95f);
                 return glm::vec4(1, 1, 1, Fill(std::min(box - 0.05f, lens), 0.012f));
             });
         }},
        // An upright rocket: a pointed body with a window, two fins and a flame.
        {"rocket",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - glm::vec2(0.5f, 0.5f);
                 const float body = glm::length(glm::vec2(p.x / 0.16f, (p.y - 0.02f) / 0.36f)) - 1.0f;
                 const float fins =
                     std::max(-0.32f - p.y,
                              std::max(std::abs(p.x) - 0.28f, (p.y + 0.04f) + (std::abs(p.x) - 0.1f) * 1.5f));
                 const float flame = glm::length(glm::vec2(p.x / 0.08f, (p.y + 0.38f) / 0.1f)) - 1.0f;
                 const float window = 0.075f - glm::length(p - glm::vec2(0, 0.1f));
                 // The ellipses are measured in multiples of their radii, so each is scaled by its
                 // smaller radius to bring it near uv units; otherwise their edges would be much
                 // sharper than the fins'. The window comes last and cuts through everything
                 // joined before it.
                 const float d = std::max(std::min({body * 0.16f, fins, flame * 0.08f}), window);
                 return glm::vec4(1, 1, 1, Fill(d, 0.012f));
             });
         }},
        // A pointing hand: the palm, the raised index finger and the thumb.
        {"hand",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 auto box = [](glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
                     // Shrinks the box by r before the final subtraction grows it back, so h
                     // remains the full half size. Keep r no larger than either side of h.
                     const glm::vec2 q = glm::abs(p - c) - h + r;
                     return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
                 };
                 float d = box(uv, {0.52f, 0.34f}, {0.22f, 0.2f}, 0.08f);
                 d = std::min(d, box(uv, {0.42f, 0.64f}, {0.075f, 0.24f}, 0.07f));
                 d = std::min(d, box(uv, {0.26f, 0.38f}, {0.07f, 0.14f}, 0.06f));
                 return glm::vec4(1, 1, 1, Fill(d, 0.012f));
             });
         }},
        // A shark's fin cutting a wave.
        {"shark",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 const float wave = uv.y - (0.3f + 0.03f * std::sin(uv.x * 18.0f));
                 const float fin = std::max({0.3f - uv.y, uv.x - 0.78f + (uv.y - 0.3f) * 0.2f,
                                             (0.22f + (uv.y - 0.3f) * 1.05f) - uv.x,
                                             glm::length(uv - glm::vec2(0.95f, 0.95f)) - 0.62f});
                 // A stripe that follows the wave, from 0.05 to 0.13 below its surface.
                 const float water = std::max(wave, std::abs(wave + 0.09f) - 0.04f);
                 const float sea = std::max(water, std::max(0.08f - uv.x, uv.x - 0.92f));
                 // The fin is kept only above the wave, which leaves a clear strip 0.05 high
                 // between it and the stripe of water.
                 return glm::vec4(1, 1, 1, Fill(std::min(std::max(fin, -wave), sea), 0.012f));
             });
         }},
        // A dragon's head: the skull and snout, two swept horns and an eye.
        {"dragon",
         [] {
             return Paint(128, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - glm::vec2(0.5f, 0.45f);
                 const float skull = glm::length(glm::vec2(p.x / 0.26f, p.y / 0.22f)) - 1.0f;
                 const float snout =
                     glm::length(glm::vec2((p.x - 0.16f) / 0.24f, (p.y + 0.09f) / 0.11f)) - 1.0f;
                 auto horn = [&](float side) {
                     // Multiplying by side mirrors x, so one formula draws both horns with
                     // positive q.x pointing outward.
                     const glm::vec2 q = glm::vec2((p.x - side * 0.14f) * side, p.y - 0.18f);
                     return std::max({-q.y, q.y - 0.3f, std::abs(q.x + q.y * 0.45f) - (0.3f - q.y) * 0.22f});
                 };
                 // As in the rocket, the ellipses are scaled by their smaller radius to match the
                 // horns, which are already in uv units.
                 float d = std::min({skull * 0.22f, snout * 0.1f, horn(-1), horn(1)});
                 d = std::max(d, 0.045f - glm::length(p - glm::vec2(0.02f, 0.04f)));
                 return glm::vec4(1, 1, 1, Fill(d, 0.012f));
             });
         }},
        // A ring with a gap, turned by the spinner's rotation.
        {"spinner",
         [] {
             return Paint(64, [](glm::vec2 uv) {
                 const glm::vec2 p = uv - 0.5f;
                 const float ring = std::abs(glm::length(p) - 0.36f) - 0.07f;
                 // Alpha by angle: clear from -pi to -1.4, rising to full at 1.2 and staying full
                 // up to pi, where it drops at once. At angle 0 it is about 0.56, so the ring
                 // reads as a tail with one sharp end.
                 const float gap =
                     std::atan2(p.y, p.x) > 1.2f ? 1.0f : Smooth(-1.4f, 1.2f, std::atan2(p.y, p.x));
                 return glm::vec4(1, 1, 1, Fill(ring, 0.02f) * gap);
             });
         }},
    };
    return table;
}

}  // namespace

// Repeated calls pass the same names and painters from the one table.
void RegisterGameTextures() {
    for (const auto& [name, painter] : Table()) engine::TextureLibrary::Register(name, painter);
}
