// Procedural low-poly meshes: every face gets its own vertices so the shading stays flat.
#include "platform/mesh_builder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Generates meshes from dimensions or a closed path, and rewrites finished ones to drop faces or
// share vertices. Most builders clamp their inputs, compute corner points and pass them
// counter-clockwise to an Emitter, which appends vertices, one flat normal per face and indices to
// the Mesh it refers to; Finish then sets the name and bounds. Ribbon and Track first turn their
// path into Frames, from which EmitBand sweeps a strip. Grid writes shared vertices itself, as its
// normals are all alike. WithoutFacesToward and Welded build a new Mesh and leave their argument
// as it was.
constexpr float kPi = glm::pi<float>();

struct Emitter {
    // Held by reference, so the mesh must outlive the emitter; the builders declare it just
    // before.
    Mesh& mesh;
    // Applies to vertices added from now on: Track changes it between bed, sleepers and rails.
    Color color{1};
    // Must keep one value for a whole mesh, or colors would no longer match vertices in length.
    bool useColor = false;

    void Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        if (useColor) mesh.colors.push_back(color);
    }
    // The cross product points to the side from which a, b, c run counter-clockwise. Corners in
    // one line have no normal and get straight up, which avoids a division by zero.
    static glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        return len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    // Counter-clockwise seen from the front.
    void Tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ta = {0, 0},
             glm::vec2 tb = {1, 0}, glm::vec2 tc = {0, 1}) {
        // The length of this cross product is twice the triangle's area, so slivers and collapsed
        // triangles add nothing to the mesh.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-10f) return;
        const glm::vec3 n = FaceNormal(a, b, c);
        // Taken before the corners are added, so it is the index the first of them will get.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        Vertex(a, n, ta);
        Vertex(b, n, tb);
        Vertex(c, n, tc);
        mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
    }
    // a b c d counter-clockwise; one normal for the whole quad.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              glm::vec2 ta = {0, 0}, glm::vec2 tb = {1, 0}, glm::vec2 tc = {1, 1}, glm::vec2 td = {0, 1}) {
        // The cross product of the diagonals is at right angles to a flat quad, and for a slightly
        // bent one gives a middling normal. It is zero when the quad has collapsed to a line,
        // which is then left out.
        const glm::vec3 cr = glm::cross(c - a, d - b);
        if (glm::length(cr) < 1e-10f) return;
        const glm::vec3 n = glm::normalize(cr);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        Vertex(a, n, ta);
        Vertex(b, n, tb);
        Vertex(c, n, tc);
        Vertex(d, n, td);
        mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A flat convex polygon, counter-clockwise seen from the front: its corners shared by n - 2 triangles,
    // where a fan round a centre point would take n triangles and three corners each.
    void Polygon(const std::vector<glm::vec3>& ring, const std::vector<glm::vec2>& uv) {
        if (ring.size() < 3) return;
        const glm::vec3 n = FaceNormal(ring[0], ring[1], ring[2]);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (size_t i = 0; i < ring.size(); ++i) Vertex(ring[i], n, uv[i]);
        // Triangles fan out from corner 0: a ring of 5 gives (0,1,2), (0,2,3) and (0,3,4).
        for (std::uint32_t i = 1; i + 1 < ring.size(); ++i)
            mesh.triangles.insert(mesh.triangles.end(), {base, base + i, base + i + 1});
    }
};

// The corners of a regular polygon round Y at height y, counter-clockwise seen from above, with planar
// texture coordinates.
void RegularRing(float radius, float y, int segments, std::vector<glm::vec3>& ring,
                 std::vector<glm::vec2>& uv) {
    ring.clear();
    uv.clear();
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * i / segments;
        // The minus on z makes the ring run counter-clockwise from above with y up: four segments
        // of radius 1 start at (1,y,0) and go on to (0,y,-1).
        ring.push_back({std::cos(a) * radius, y, -std::sin(a) * radius});
        uv.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
}

// The same polygon seen from below.
void Flip(std::vector<glm::vec3>& ring, std::vector<glm::vec2>& uv) {
    // Reverses the winding but keeps corner 0 in place, so 0 1 2 3 becomes 0 3 2 1. The ring must
    // not be empty, as begin() + 1 would then pass its end.
    std::reverse(ring.begin() + 1, ring.end());
    std::reverse(uv.begin() + 1, uv.end());
}

// The box's 8 corners, as a quad per face, outward; without its bottom where that rests on or in something.
void EmitBox(Emitter& e, const glm::vec3& c, const glm::vec3& half, const glm::mat3& basis = glm::mat3(1),
             bool bottom = true) {
    // Maps signs of -1 or 1 to a corner. The basis has to be right-handed, since a mirrored one
    // would reverse the winding of the faces.
    auto P = [&](float x, float y, float z) {
        return c + basis * glm::vec3(x * half.x, y * half.y, z * half.z);
    };
    e.Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1));                  // +z
    e.Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1));              // -z
    e.Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1));                  // +x
    e.Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1));              // -x
    e.Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1));                  // +y
    if (bottom) e.Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1));  // -y
}

void Finish(Mesh& m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
}

// Tangent and its side vector (to the right of travel) at each point of a closed polyline, in XZ.
struct Frame {
    glm::vec3 p, tangent, side;
    float miter;
};

// Works on the path as a loop, the last point leading back to the first. Fewer than three points
// give no frames, which callers treat as nothing to draw.
std::vector<Frame> ClosedFrames(const std::vector<glm::vec3>& path) {
    std::vector<Frame> frames;
    const size_t n = path.size();
    if (n < 3) return frames;
    frames.reserve(n);
    // Directions are levelled before use, so slopes change neither the side vector nor the band's
    // width. Points that coincide in plan have no direction and fall back to +z.
    auto flat = [](glm::vec3 v) {
        v.y = 0;
        const float len = glm::length(v);
        return len > 1e-9f ? v / len : glm::vec3(0, 0, 1);
    };
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = path[(i + n - 1) % n], cur = path[i], next = path[(i + 1) % n];
        const glm::vec3 dIn = flat(cur - prev), dOut = flat(next - cur);
        // The sum of two unit directions halves the angle between them, which puts the joint on
        // the corner's bisector.
        const glm::vec3 t = flat(dIn + dOut);
        const glm::vec3 side = glm::normalize(glm::cross(t, glm::vec3(0, 1, 0)));
        const glm::vec3 sideOut = glm::normalize(glm::cross(dOut, glm::vec3(0, 1, 0)));
        // Widen the joint so the band keeps its width through corners; cap it at sharp turns.
        const float c = std::max(glm::dot(side, sideOut), 0.5f);
        frames.push_back({cur, t, side, 1.0f / c});
    }
    return frames;
}

// The polyline without the points that lie within `tolerance` of the straight line past them: a band
// along a straight stretch needs no joints in it.
std::vector<glm::vec3> Straighten(const std::vector<glm::vec3>& path, float tolerance) {
    const size_t n = path.size();
    // A triangle cannot lose a point and still enclose anything.
    if (n < 4) return path;
    // Indices may run past n and wrap by the modulo, so a stretch can cross the end of the array.
    auto within = [&](size_t from, size_t to) {  // every point strictly between lies on the chord
        const glm::vec3 a = path[from % n], b = path[to % n];
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        for (size_t k = from + 1; k < to; ++k) {
            const glm::vec3 p = path[k % n];
            // Clamping measures the distance to the chord itself and not to the endless line, so a
            // point that overshoots either end counts as off it. A chord of no length measures
            // from a.
            const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            if (glm::length(p - (a + ab * t)) > tolerance) return false;
        }
        return true;
    };
    // Start at the sharpest corner, which any simplification keeps, so the wrap round needs no care.
    size_t start = 0;
    // Above any cosine, so the first corner tested replaces it.
    float sharpest = 2;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 in = path[i] - path[(i + n - 1) % n], out = path[(i + 1) % n] - path[i];
        const float li = glm::length(in), lo = glm::length(out);
        // The cosine of the turn: 1 is straight on, -1 a full reversal. An edge of no length
        // counts as straight, so doubled points do not pass for corners.
        const float c = li > 0 && lo > 0 ? glm::dot(in, out) / (li * lo) : 1;
        if (c < sharpest) {
            sharpest = c;
            start = i;
        }
    }
    std::vector<glm::vec3> kept;
    // From each kept point the chord is stretched until a skipped point strays too far, and its
    // end is the next one kept. A square with a point in the middle of each side goes from 8
    // points to its 4 corners. The limit start + n is the starting point again, which is not added
    // twice.
    for (size_t i = start; i < start + n;) {
        kept.push_back(path[i % n]);
        size_t j = i + 1;
        while (j + 1 <= start + n && within(i, j + 1)) ++j;
        i = j;
    }
    // A loop that flattens to under three points could give no frames, so the input is used
    // instead.
    return kept.size() >= 3 ? kept : path;
}

// Sweeps a rectangle along the loop. Offset moves it to the right of travel, negative to the left,
// and y0 and y1 are heights above each path point, so the band follows slopes.
void EmitBand(Emitter& e, const std::vector<Frame>& frames, float offset, float width, float y0, float y1) {
    const size_t n = frames.size();
    // Path length so far, used as the v coordinate. Quads share no vertices, so the closing one
    // runs on to the full length instead of dropping back to 0.
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        const Frame& a = frames[i];
        const Frame& b = frames[(i + 1) % n];
        const float len = glm::length(b.p - a.p);
        auto at = [&](const Frame& f, float lateral, float y) {
            // Offset and half width are both scaled by the miter, which keeps parallel bands such
            // as two rails evenly apart through a corner.
            glm::vec3 q = f.p + f.side * (offset + lateral) * f.miter;
            q.y = f.p.y + y;
            return q;
        };
        const float h = width * 0.5f;
        const float v0 = along, v1 = along + len;
        // Top, then the outer and inner walls; the bottom rests on the ground and is never seen.
        e.Quad(at(a, -h, y1), at(a, h, y1), at(b, h, y1), at(b, -h, y1), {0, v0}, {1, v0}, {1, v1}, {0, v1});
        // A band without height is only its top, as for a flat ribbon.
        if (y1 > y0) {
            e.Quad(at(a, h, y1), at(a, h, y0), at(b, h, y0), at(b, h, y1));
            e.Quad(at(b, -h, y1), at(b, -h, y0), at(a, -h, y0), at(a, -h, y1));
        }
        along = v1;
    }
}

}  // namespace

Mesh MeshBuilder::Box(const glm::vec3& size) {
    Mesh m;
    Emitter e{m};
    // Taking the absolute size stops a negative extent from mirroring the box and turning its
    // faces inward.
    EmitBox(e, glm::vec3(0), glm::abs(size) * 0.5f);
    Finish(m, "Box");
    return m;
}

Mesh MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // The radius cannot pass half the shortest side, where the rounded edges from both sides meet.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::clamp(segments, 1, 16);
    // Without a radius the finer grid would add nothing, so the result is a plain Box, name
    // included.
    if (r <= 1e-6f) return Box(size);
    const glm::vec3 inner = half - glm::vec3(r);

    // Grid lines across one axis: the corner band in `segments` steps on each side, the flat middle in one.
    auto ticks = [&](float h) {
        // For h = 0.5, r = 0.1 and two segments the lines are -0.5, -0.45, -0.4, 0.4, 0.45 and
        // 0.5.
        std::vector<float> t;
        for (int k = 0; k <= segments; ++k) t.push_back(-h + r * static_cast<float>(k) / segments);
        for (int k = 0; k <= segments; ++k) t.push_back(h - r + r * static_cast<float>(k) / segments);
        // When r equals h the two corner bands meet at 0 and list that line twice; one goes, or a
        // column of empty quads would follow.
        t.erase(std::unique(t.begin(), t.end(), [](float a, float b) { return std::abs(a - b) < 1e-7f; }),
                t.end());
        return t;
    };
    // Moves a point of the sharp box to distance r from the nearest point of the inner box. Flat
    // areas are r away already and stay put, while with half 0.5 and r 0.1 the corner (0.5, 0.5,
    // 0.5) moves to about 0.458 on each axis.
    auto round = [&](glm::vec3 p) {
        const glm::vec3 c = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - c;
        const float len = glm::length(d);
        return len > 1e-9f ? c + d / len * r : p;
    };

    Mesh m;
    Emitter e{m};
    // Each face: axis a is its normal, u and v span it, oriented so u x v = +normal.
    struct Face {
        int a, u, v;
        float s;
    };
    const Face faces[6] = {{0, 1, 2, 1},  {0, 2, 1, -1}, {1, 2, 0, 1},
                           {1, 0, 2, -1}, {2, 0, 1, 1},  {2, 1, 0, -1}};
    for (const Face& f : faces) {
        // Lines depend only on an axis's half size, so two faces meeting at an edge split it at
        // the same points and leave no gap.
        const std::vector<float> tu = ticks(half[f.u]), tv = ticks(half[f.v]);
        for (size_t i = 0; i + 1 < tu.size(); ++i)
            for (size_t j = 0; j + 1 < tv.size(); ++j) {
                auto P = [&](float uu, float vv) {
                    glm::vec3 p;
                    p[f.a] = f.s * half[f.a];
                    p[f.u] = uu;
                    p[f.v] = vv;
                    return round(p);
                };
                auto T = [&](float uu, float vv) {
                    // Uses the grid position before rounding, so the texture spans 0 to 1 over the
                    // whole face, rounded border included.
                    return glm::vec2(uu / (2 * half[f.u]) + 0.5f, vv / (2 * half[f.v]) + 0.5f);
                };
                const float u0 = tu[i], u1 = tu[i + 1], v0 = tv[j], v1 = tv[j + 1];
                e.Quad(P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1), T(u0, v0), T(u1, v0), T(u1, v1),
                       T(u0, v1));
            }
    }
    Finish(m, "RoundedBox");
    return m;
}

Mesh MeshBuilder::ChamferedBox(const glm::vec3& size, float bevel) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    if (b <= 1e-6f) return Box(size);
    // Where a corner's cut meets the face across axis a.
    auto at = [&](glm::vec3 s, int a) {
        glm::vec3 p = s * (half - glm::vec3(b));
        p[a] = s[a] * half[a];
        return p;
    };
    Mesh m;
    Emitter e{m};
    // Convex round the origin: a face whose winding points inward is turned round.
    auto quad = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
        // The sum of the corners points from the centre towards the face, so a negative product
        // means an inward normal. Swapping p1 and p3 reverses the order round the quad without
        // crossing its edges.
        if (glm::dot(glm::cross(p2 - p0, p3 - p1), p0 + p1 + p2 + p3) < 0) std::swap(p1, p3);
        e.Quad(p0, p1, p2, p3);
    };
    auto tri = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), p0 + p1 + p2) < 0) std::swap(p1, p2);
        e.Tri(p0, p1, p2);
    };
    // Each axis gives 2 faces and 4 edge cuts; the corner loops below add 8 triangles, 26 faces in
    // all. At the largest bevel some faces shrink to lines, which Quad leaves out.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        // Puts the signs on axes a, u and v in that order, so one piece of code serves all three
        // axes.
        auto corner = [&](float sa, float su, float sv) {
            glm::vec3 s;
            s[a] = sa;
            s[u] = su;
            s[v] = sv;
            return s;
        };
        // The two faces across a, and the cuts along the four edges that run along a.
        for (float sa : {-1.0f, 1.0f})
            quad(at(corner(sa, -1, -1), a), at(corner(sa, 1, -1), a), at(corner(sa, 1, 1), a),
                 at(corner(sa, -1, 1), a));
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                const glm::vec3 lo = corner(-1, su, sv), hi = corner(1, su, sv);
                // The cut joins the face across u to the face across v, along the whole length of
                // a.
                quad(at(lo, u), at(hi, u), at(hi, v), at(lo, v));
            }
    }
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                const glm::vec3 s(x, y, z);
                tri(at(s, 0), at(s, 1), at(s, 2));
            }
    Finish(m, "ChamferedBox");
    return m;
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    const float h = height * 0.5f;
    Mesh m;
    Emitter e{m};
    for (int i = 0; i < segments; ++i) {
        // The product starts with a float, so the division by segments is not an integer one.
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const glm::vec3 p0(std::cos(a0) * radius, 0, -std::sin(a0) * radius);
        const glm::vec3 p1(std::cos(a1) * radius, 0, -std::sin(a1) * radius);
        // The texture goes once round the side. The last quad ends at 1 on its own vertices and
        // needs no seam handling.
        const float s0 = static_cast<float>(i) / segments, s1 = static_cast<float>(i + 1) / segments;
        e.Quad(p0 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, h, 0),
               p0 + glm::vec3(0, h, 0), {s0, 0}, {s1, 0}, {s1, 1}, {s0, 1});
    }
    std::vector<glm::vec3> ring;
    std::vector<glm::vec2> uv;
    RegularRing(radius, h, segments, ring, uv);
    e.Polygon(ring, uv);
    RegularRing(radius, -h, segments, ring, uv);
    // The lower cap faces down, so its ring has to run the other way.
    Flip(ring, uv);
    e.Polygon(ring, uv);
    Finish(m, "Cylinder");
    return m;
}

Mesh MeshBuilder::Cone(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    const float h = height * 0.5f;
    Mesh m;
    Emitter e{m};
    const glm::vec3 apex(0, h, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const glm::vec3 p0(std::cos(a0) * radius, -h, -std::sin(a0) * radius);
        const glm::vec3 p1(std::cos(a1) * radius, -h, -std::sin(a1) * radius);
        // Every side has its own copy of the apex with that side's normal; a shared one would have
        // to blend them.
        e.Tri(p0, p1, apex);
    }
    std::vector<glm::vec3> ring;
    std::vector<glm::vec2> uv;
    RegularRing(radius, -h, segments, ring, uv);
    Flip(ring, uv);
    e.Polygon(ring, uv);
    Finish(m, "Cone");
    return m;
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    // At least two rings, so that the row at the top pole and the row at the bottom pole are not
    // the same.
    rings = std::clamp(rings, 2, 256);
    Mesh m;
    Emitter e{m};
    auto P = [&](int ring, int seg) {
        const float theta = kPi * ring / rings;  // 0 at the top
        const float phi = 2 * kPi * seg / segments;
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)) *
               radius;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a and b lie on the lower ring, c and d on the upper one, counter-clockwise from
            // outside.
            const glm::vec3 a = P(i + 1, j), b = P(i + 1, j + 1), c = P(i, j + 1), d = P(i, j);
            // At a pole one edge of the quad shrinks to a point: c and d meet at the top, a and b
            // at the bottom. A triangle is emitted there, as a quad would include one without
            // area.
            if (i == 0)
                e.Tri(a, b, d);
            else if (i == rings - 1)
                e.Tri(a, c, d);
            else
                e.Quad(a, b, c, d);
        }
    Finish(m, "Sphere");
    return m;
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::clamp(segments, 3, 256);
    capRings = std::clamp(capRings, 1, 64);
    // Half the length of the straight part. A height below twice the radius gives 0, so the result
    // is then a sphere 2 * radius tall.
    const float mid = std::max(height * 0.5f - radius, 0.0f);
    Mesh m;
    Emitter e{m};
    // Rings from the top pole down to the bottom pole; the straight part sits between the two equators.
    std::vector<std::pair<float, float>> profile;  // (ring radius, y)
    for (int k = 0; k <= capRings; ++k) {
        const float t = 0.5f * kPi * k / capRings;
        profile.push_back({std::sin(t) * radius, mid + std::cos(t) * radius});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float t = 0.5f * kPi * k / capRings;
        profile.push_back({std::cos(t) * radius, -mid - std::sin(t) * radius});
    }
    auto P = [&](size_t ring, int seg) {
        const float phi = 2 * kPi * seg / segments;
        return glm::vec3(std::cos(phi) * profile[ring].first, profile[ring].second,
                         -std::sin(phi) * profile[ring].first);
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 a = P(i + 1, j), b = P(i + 1, j + 1), c = P(i, j + 1), d = P(i, j);
            // Poles are found by their radius and not by index; the tolerance is needed because
            // the cosine at the bottom pole does not come out as exactly zero.
            if (profile[i].first < 1e-6f)
                e.Tri(a, b, d);
            else if (profile[i + 1].first < 1e-6f)
                e.Tri(a, c, d);
            else
                e.Quad(a, b, c, d);
        }
    Finish(m, "Capsule");
    return m;
}

Mesh MeshBuilder::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 1, 512);
    std::vector<float> xs, zs;
    for (int i = 0; i <= subdivisions; ++i) {
        const float t = static_cast<float>(i) / subdivisions;
        // Centres the lines on the origin: width 10 in two steps gives -5, 0 and 5.
        xs.push_back((t - 0.5f) * width);
        zs.push_back((t - 0.5f) * depth);
    }
    Mesh m = Grid(xs, zs);
    // Grid has already named the mesh, so the name is replaced afterwards.
    m.name = "Plane";
    return m;
}

Mesh MeshBuilder::Grid(const std::vector<float>& xLines, const std::vector<float>& zLines) {
    Mesh m;
    std::vector<float> xs = xLines, zs = zLines;
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    // Sorting first puts equal lines side by side, the only place where unique finds them.
    // Repeated lines would make cells without area.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    // Fewer than two lines on an axis enclose no cell, and the uv division below would be by zero;
    // the mesh comes back empty but named.
    if (xs.size() < 2 || zs.size() < 2) {
        Finish(m, "Grid");
        return m;
    }
    const auto columns = static_cast<std::uint32_t>(xs.size());
    // Rows run from the far edge (+z) to the near one, so v grows towards -z as on a plane seen from above.
    for (size_t j = zs.size(); j-- > 0;)
        for (float x : xs) {
            m.vertices.push_back({x, 0, zs[j]});
            m.normals.push_back({0, 1, 0});
            m.uv.push_back({(x - xs.front()) / (xs.back() - xs.front()),
                            (zs.back() - zs[j]) / (zs.back() - zs.front())});
        }
    for (std::uint32_t j = 0; j + 1 < zs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            // With three columns, the first cell of the second row has a = 3, b = 4, c = 7 and d =
            // 6. Row j + 1 is nearer to -z, which makes a, b, c counter-clockwise from above.
            const std::uint32_t a = j * columns + i, b = a + 1, c = a + columns + 1, d = a + columns;
            m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
        }
    Finish(m, "Grid");
    return m;
}

Mesh MeshBuilder::Disc(float radius, int segments) {
    segments = std::clamp(segments, 3, 1024);
    Mesh m;
    Emitter e{m};
    std::vector<glm::vec3> ring;
    std::vector<glm::vec2> uv;
    RegularRing(radius, 0, segments, ring, uv);
    // One side only, facing up; from below the disc is back-facing.
    e.Polygon(ring, uv);
    Finish(m, "Disc");
    return m;
}

Mesh MeshBuilder::Arch(float width, float height, float thickness, float depth, int segments) {
    segments = std::clamp(segments, 2, 128);
    const float r = width * 0.5f;
    // The half circle takes r of the height and the posts the rest. When height is less than r the
    // posts vanish and the opening is still r tall.
    const float postTop = std::max(height - r, 0.0f);
    // The opening's outline from the left foot over the top to the right foot, with outward normals.
    std::vector<glm::vec2> inner, outward;
    inner.push_back({-r, 0});
    outward.push_back({-1, 0});
    for (int k = 0; k <= segments; ++k) {
        // Runs from pi down to 0, left to right. Width 2, height 3 and two segments give a middle
        // point of (0, 3), which thickness 0.2 takes to (0, 3.2) on the outer line.
        const float a = kPi - kPi * k / segments;
        inner.push_back({std::cos(a) * r, postTop + std::sin(a) * r});
        outward.push_back({std::cos(a), std::sin(a)});
    }
    inner.push_back({r, 0});
    outward.push_back({1, 0});
    std::vector<glm::vec2> outer;
    for (size_t i = 0; i < inner.size(); ++i) {
        glm::vec2 o = inner[i] + outward[i] * thickness;
        if (i == 0 || i + 1 == inner.size()) o.y = 0;
        outer.push_back(o);
    }
    const float z = depth * 0.5f;
    Mesh m;
    Emitter e{m};
    auto V = [](glm::vec2 p, float zz) { return glm::vec3(p.x, p.y, zz); };
    // Inner and outer have a point each at the same index, so every span is a block with four
    // visible sides. The undersides of the feet are not emitted.
    for (size_t i = 0; i + 1 < inner.size(); ++i) {
        const glm::vec2 i0 = inner[i], i1 = inner[i + 1], o0 = outer[i], o1 = outer[i + 1];
        e.Quad(V(i0, z), V(o0, z), V(o1, z), V(i1, z));      // front
        e.Quad(V(o0, -z), V(i0, -z), V(i1, -z), V(o1, -z));  // back
        e.Quad(V(i0, -z), V(i0, z), V(i1, z), V(i1, -z));    // soffit, facing into the opening
        e.Quad(V(o0, z), V(o0, -z), V(o1, -z), V(o1, z));    // outside
    }
    Finish(m, "Arch");
    return m;
}

Mesh MeshBuilder::Ribbon(const std::vector<glm::vec3>& closedPath, float width, float height,
                         float lateralOffset) {
    Mesh m;
    Emitter e{m};
    const auto frames = ClosedFrames(closedPath);
    // A path of fewer than three points yields an empty mesh that still has its name and bounds.
    if (!frames.empty()) EmitBand(e, frames, lateralOffset, width, 0, height);
    Finish(m, "Ribbon");
    return m;
}

Mesh MeshBuilder::Track(const std::vector<glm::vec3>& closedPath, const TrackOptions& o) {
    Mesh m;
    const auto frames = ClosedFrames(closedPath);
    if (frames.empty()) {
        Finish(m, "Track");
        return m;
    }
    Emitter e{m, o.bedColor, true};
    // The bands use the simplified path to save joints, while the sleepers below follow the full
    // one.
    const auto bands = ClosedFrames(Straighten(closedPath, std::max(o.straightness, 0.0f)));
    float railBase = 0;
    if (o.bedWidth > 0) {
        EmitBand(e, bands, 0, o.bedWidth, 0, o.bedHeight);
        railBase = o.bedHeight;
    }
    // Sleepers at even arc-length steps.
    e.color = o.sleeperColor;
    const float sleeperSink = o.bedWidth > 0 ? o.bedHeight * 0.5f : 0.0f;
    const size_t n = frames.size();
    float total = 0;
    for (size_t i = 0; i < n; ++i) total += glm::length(frames[(i + 1) % n].p - frames[i].p);
    // Rounded down and then spread over the loop, so no odd gap is left where it closes. A length
    // of 10 at spacing 0.6 gives 16 sleepers with a step of 0.625, the first at 0.3125.
    const int count =
        o.sleeperSpacing > 0 ? std::max(1, static_cast<int>(std::floor(total / o.sleeperSpacing))) : 0;
    const float step = count > 0 ? total / count : 0;
    // Kept across sleepers: s only grows, so the search goes on from the last segment instead of
    // starting over.
    size_t seg = 0;
    float segStart = 0;
    for (int k = 0; k < count; ++k) {
        const float s = (k + 0.5f) * step;
        while (seg < n) {
            const float len = glm::length(frames[(seg + 1) % n].p - frames[seg].p);
            // The second test stays on the last segment when rounding has left s a little beyond
            // the summed length.
            if (s <= segStart + len || seg + 1 == n) break;
            segStart += len;
            ++seg;
        }
        const Frame& a = frames[seg];
        const Frame& b = frames[(seg + 1) % n];
        // The lower bound keeps doubled path points from causing a division by zero.
        const float len = std::max(glm::length(b.p - a.p), 1e-6f);
        const float t = std::clamp((s - segStart) / len, 0.0f, 1.0f);
        glm::vec3 dir = b.p - a.p;
        // Levelled, so sleepers lie flat across the track on slopes too, and the basis stays at
        // right angles.
        dir.y = 0;
        dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
        // Right-handed (x = up × along), or the box is mirrored: its faces turn inward and are culled.
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
        glm::vec3 c = glm::mix(a.p, b.p, t);
        // Sunk into the bed rather than resting on it: faces in one plane fight for the same depth.
        c.y += railBase + (o.sleeperHeight - sleeperSink) * 0.5f;
        const glm::mat3 basis(side, glm::vec3(0, 1, 0), dir);
        // The bottom lies in the bed or on the ground, where nothing sees it.
        EmitBox(e, c, glm::vec3(o.sleeperLength, o.sleeperHeight + sleeperSink, o.sleeperWidth) * 0.5f, basis,
                false);
    }
    e.color = o.railColor;
    // The rails' feet sit a little into the sleepers for the same reason.
    const float y0 = railBase + o.sleeperHeight * 0.75f;
    // The offsets are to the middle of each rail, so gauge is measured between rail centres and
    // not between inner edges.
    EmitBand(e, bands, -o.gauge * 0.5f, o.railWidth, y0, y0 + o.railHeight);
    EmitBand(e, bands, o.gauge * 0.5f, o.railWidth, y0, y0 + o.railHeight);
    Finish(m, "Track");
    return m;
}

Mesh MeshBuilder::WithoutUndersides(const Mesh& mesh) {
    return WithoutFacesToward(mesh, glm::vec3(0, -1, 0));
}

Mesh MeshBuilder::WithoutFacesToward(const Mesh& mesh, const glm::vec3& direction) {
    const float length = glm::length(direction);
    // Written this way round, the test catches NaN as well as a zero vector; without a direction
    // the mesh is returned whole.
    if (!(length > 0)) return mesh;
    const glm::vec3 away = direction / length;
    Mesh m;
    m.name = mesh.name;
    const bool colored = mesh.colors.size() == mesh.vertices.size();
    // Old index to new, with UINT32_MAX for a vertex not copied yet. Filling it on demand leaves
    // out vertices that only dropped faces used.
    std::vector<std::uint32_t> moved(mesh.vertices.size(), UINT32_MAX);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        if (corner[0] >= mesh.vertices.size() || corner[1] >= mesh.vertices.size() ||
            corner[2] >= mesh.vertices.size())
            continue;
        // Taken from the winding and not from the stored normals, which may be missing or
        // smoothed.
        const glm::vec3 n =
            Emitter::FaceNormal(mesh.vertices[corner[0]], mesh.vertices[corner[1]], mesh.vertices[corner[2]]);
        // Drops faces within about 2.5 degrees of the direction; steeper ones stay, even if they
        // partly face that way.
        if (glm::dot(n, away) > 0.999f) continue;
        for (std::uint32_t v : corner) {
            if (moved[v] == UINT32_MAX) {
                moved[v] = static_cast<std::uint32_t>(m.vertices.size());
                m.vertices.push_back(mesh.vertices[v]);
                m.normals.push_back(v < mesh.normals.size() ? mesh.normals[v] : n);
                m.uv.push_back(v < mesh.uv.size() ? mesh.uv[v] : glm::vec2(0));
                if (colored) m.colors.push_back(mesh.colors[v]);
            }
            m.triangles.push_back(moved[v]);
        }
    }
    m.RecalculateBounds();
    return m;
}

// Lets triangles share corners by position while keeping flat shading: each triangle's last index
// names a vertex with the face's normal and colour. The other two may hold another face's values,
// so the result must be drawn with those taken from the last corner. A Box goes from 24 vertices
// to 9, eight corners and one extra copy.
Mesh MeshBuilder::Welded(const Mesh& mesh) {
    // Blend shapes are not carried over and the normals are needed for each vertex, so other
    // meshes are returned unchanged.
    if (!mesh.blendShapes.empty() || mesh.normals.size() != mesh.vertices.size()) return mesh;
    Mesh m;
    m.name = mesh.name;
    const bool colored = mesh.colors.size() == mesh.vertices.size();
    const bool textured = mesh.uv.size() == mesh.vertices.size();
    const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
    // Input corners at one position share a place, found by sorting them by their coordinates' bits.
    auto key = [&](std::uint32_t v) {
        const glm::vec3& p = mesh.vertices[v];
        std::array<std::uint32_t, 3> bits{};
        static_assert(sizeof bits == sizeof p);
        std::memcpy(bits.data(), &p, sizeof bits);  // the browser's compiler has no std::bit_cast yet
        return bits;
    };
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t v = 0; v < count; ++v) order[v] = v;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    std::vector<std::uint32_t> place(count);
    std::uint32_t places = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Keys A A B C give places 0 0 1 2, and places ends as the highest number, hence the + 1
        // where first is sized.
        if (i > 0 && key(order[i]) != key(order[i - 1])) ++places;
        place[order[i]] = places;
    }
    // The corners made at each place, as lists through `next` from `first`; `carries` tells which hold a
    // face's normal and colour.
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t> first(count ? places + 1 : 0, kNone), next;
    std::vector<bool> carries;
    m.vertices.reserve(count);
    m.normals.reserve(count);
    m.uv.reserve(count);
    if (colored) m.colors.reserve(count);
    m.triangles.reserve(mesh.triangles.size());
    next.reserve(count);
    // Starts a vertex as free and outside any list; the caller links it in.
    auto add = [&](std::uint32_t from) {
        m.vertices.push_back(mesh.vertices[from]);
        m.normals.push_back(mesh.normals[from]);
        m.uv.push_back(textured ? mesh.uv[from] : glm::vec2(0));
        if (colored) m.colors.push_back(mesh.colors[from]);
        carries.push_back(false);
        next.push_back(kNone);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
        // The last corner speaks for the whole triangle, on input as on output.
        const glm::vec3 n = mesh.normals[corner[2]];
        const Color c = colored ? mesh.colors[corner[2]] : Color(1);
        std::uint32_t at[3];
        for (int k = 0; k < 3; ++k) {
            at[k] = place[corner[k]];
            if (first[at[k]] == kNone) first[at[k]] = add(corner[k]);
        }
        auto same = [&](std::uint32_t v) { return m.normals[v] == n && (!colored || m.colors[v] == c); };
        // A corner already carrying this face, else a free one, else a new copy; the last corner first,
        // so faces that need no turning keep their order.
        int last = -1;
        std::uint32_t carrier = 0;
        // The first pass looks for a vertex with this very normal and colour, the second for one
        // no face has claimed. Reuse comes first so that the two halves of a quad take up one
        // vertex between them.
        for (int pass = 0; pass < 2 && last < 0; ++pass)
            for (int k : {2, 0, 1}) {
                for (std::uint32_t v = first[at[k]]; v != kNone && last < 0; v = next[v])
                    if (pass == 0 ? carries[v] && same(v) : !carries[v]) {
                        last = k;
                        carrier = v;
                    }
                if (last >= 0) break;
            }
        if (last < 0) {
            last = 2;
            carrier = add(corner[2]);
            // Linked in behind the head, so first keeps naming the same vertex and later faces can
            // still find the copy.
            next[carrier] = next[first[at[2]]];
            next[first[at[2]]] = carrier;
        }
        carries[carrier] = true;
        // Overwriting is harmless: the vertex was either free, so no triangle relied on its
        // values, or holds the same ones already.
        m.normals[carrier] = n;
        if (colored) m.colors[carrier] = c;
        // Turns the triangle so that the carrier comes last. With last = 0 the order is 1, 2, 0,
        // which keeps the winding and so the side it faces.
        m.triangles.push_back(first[at[(last + 1) % 3]]);
        m.triangles.push_back(first[at[(last + 2) % 3]]);
        m.triangles.push_back(carrier);
    }
    m.RecalculateBounds();
    return m;
}

}  // namespace engine
