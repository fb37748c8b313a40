// Procedural meshes: well-formed data, flat outward normals, sizes and the track along a closed path.
#include "platform/mesh_builder.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <set>
#include <tuple>

#include <functional>

using namespace engine;

namespace {

// `t` is the position of a triangle's first index, not the triangle's number, so callers step it
// by 3. Swapping two corners turns the result round. A triangle without area gives NaN, which
// fails the greater-than checks.
glm::vec3 TriangleNormal(const Mesh& m, size_t t) {
    const glm::vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                    c = m.vertices[m.triangles[t + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

// A failed assertion leaves only this helper; the calling test carries on. An empty mesh fails at
// once, so it can't pass by giving the loops nothing to visit.
void ExpectWellFormed(const Mesh& m) {
    ASSERT_GT(m.triangleCount(), 0);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    for (auto i : m.triangles) ASSERT_LT(i, m.vertices.size());
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const glm::vec3 face = TriangleNormal(m, t);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 n = m.normals[m.triangles[t + k]];
            // With both vectors of unit length their dot product is the cosine of the angle
            // between them, so the 0.98 below allows about 11 degrees.
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // Flat shading: each corner carries the face's own normal, matching its winding.
            ASSERT_GT(glm::dot(n, face), 0.98f) << m.name << " triangle " << t / 3;
        }
    }
}

struct ConvexCase {
    const char* name;
    std::function<Mesh()> make;
    glm::vec3 expectedSize;
};

}  // namespace

TEST(MeshBuilder, ConvexPrimitivesAreFlatAndFaceOutwards) {
    const ConvexCase cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({2, 1, 3});
         },
         {2, 1, 3}},
        {"rounded box",
         [] {
             return MeshBuilder::RoundedBox({2, 1, 3}, 0.3f, 3);
         },
         {2, 1, 3}},
        {"chamfered box",
         [] {
             return MeshBuilder::ChamferedBox({2, 1, 3}, 0.2f);
         },
         {2, 1, 3}},
        {"chamfered box, bevel too big",
         [] {
             // A bevel of 3 is far more than half the shortest side, 0.5. The size asked for must
             // still come out, so the builder has to limit the bevel.
             return MeshBuilder::ChamferedBox({1, 2, 2}, 3);
         },
         {1, 2, 2}},
        {"rounded box, radius too big",
         [] {
             return MeshBuilder::RoundedBox({1, 1, 1}, 5, 2);
         },
         {1, 1, 1}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 10); }, {1, 2, 1}},
        {"cone", [] { return MeshBuilder::Cone(1, 2, 8); }, {2, 2, 2}},
        {"sphere", [] { return MeshBuilder::Sphere(1, 12, 8); }, {2, 2, 2}},
        {"capsule", [] { return MeshBuilder::Capsule(0.25f, 1.5f, 10, 3); }, {0.5f, 1.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        ExpectWellFormed(m);
        // This works because the shapes are convex with the origin inside: the vector from the
        // origin to a triangle's centroid then points outwards. The first box's top triangles have
        // centroids at y = 0.5 and normal +Y, giving 0.5.
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const glm::vec3 centroid = (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] +
                                        m.vertices[m.triangles[t + 2]]) /
                                       3.0f;
            ASSERT_GT(glm::dot(TriangleNormal(m, t), centroid), 0.0f) << "inward face " << t / 3;
        }
        const glm::vec3 size = m.boundsMax() - m.boundsMin();
        // Round shapes made of few sides fall short of their full width, hence five percent. A
        // ten-sided ring with a corner on one axis reaches only sin 72° = 0.951 of its radius
        // along the other.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.expectedSize[k], 0.05f * c.expectedSize[k]);
    }
}

TEST(MeshBuilder, BoxHasFourCornersPerFace) {
    const Mesh m = MeshBuilder::Box({1, 1, 1});
    // The three faces meeting at a box corner need different normals, so each corner is stored
    // three times: 8 * 3 = 24.
    EXPECT_EQ(m.vertexCount(), 24);
    EXPECT_EQ(m.triangleCount(), 12);
    // Six faces, twelve edge cuts, eight corner cuts.
    EXPECT_EQ(MeshBuilder::ChamferedBox({1, 1, 1}, 0.1f).triangleCount(), 6 * 2 + 12 * 2 + 8);
}

TEST(MeshBuilder, FlatShapesFaceUp) {
    for (const Mesh& m :
         {MeshBuilder::Plane(4, 2, 3), MeshBuilder::Disc(1, 16), MeshBuilder::Grid({5, -2, 0, 1}, {-1, 1})}) {
        SCOPED_TRACE(m.name);
        ExpectWellFormed(m);
        for (const auto& n : m.normals) EXPECT_GT(n.y, 0.999f);
    }
    EXPECT_EQ(MeshBuilder::Plane(4, 2, 3).triangleCount(), 18);
    // Cells cut where the lines are, however they were ordered, sharing their corners.
    const Mesh grid = MeshBuilder::Grid({5, -2, 0, 1}, {-1, 1});
    // Sorted, the X lines are -2, 0, 1 and 5: three cells across and one deep, so six triangles on
    // 4 * 2 shared corners.
    EXPECT_EQ(grid.triangleCount(), 6);
    EXPECT_EQ(grid.vertexCount(), 8);
    EXPECT_EQ(grid.boundsMin(), glm::vec3(-2, 0, -1));
    EXPECT_EQ(grid.boundsMax(), glm::vec3(5, 0, 1));
    EXPECT_EQ(MeshBuilder::Grid({1}, {0, 1}).vertexCount(), 0);
}

TEST(MeshBuilder, ArchSpansItsOpeningPlusTheBand) {
    const Mesh m = MeshBuilder::Arch(2, 3, 0.3f, 0.5f, 8);
    ExpectWellFormed(m);
    // The opening is 2 wide about x = 0 and the band adds 0.3 on each side: 1 + 0.3 = 1.3. On Y it
    // adds only at the top, 3 + 0.3.
    EXPECT_NEAR(m.boundsMin().x, -1.3f, 1e-4f);
    EXPECT_NEAR(m.boundsMax().x, 1.3f, 1e-4f);
    EXPECT_NEAR(m.boundsMin().y, 0, 1e-4f);
    EXPECT_NEAR(m.boundsMax().y, 3.3f, 1e-4f);
    EXPECT_NEAR(m.boundsMax().z - m.boundsMin().z, 0.5f, 1e-4f);
}

TEST(MeshBuilder, TrackFollowsTheClosedPathWithColouredParts) {
    std::vector<glm::vec3> square = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    TrackOptions o;
    o.sleeperSpacing = 1;
    const Mesh m = MeshBuilder::Track(square, o);
    ExpectWellFormed(m);
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    // The bed is the widest part; the miter keeps it full width at the corners.
    EXPECT_NEAR(m.boundsMax().x, 5 + o.bedWidth / 2, 1e-3f);
    EXPECT_GT(m.boundsMax().y, o.bedHeight + o.sleeperHeight);
    int sleeperVertices = 0;
    for (const auto& c : m.colors) sleeperVertices += c == o.sleeperColor;
    EXPECT_EQ(sleeperVertices, 40 * 20);  // 40 m of loop, a box without its bottom every metre
    // Every face of a sleeper faces out of its box: an inside-out box is culled where it shows, leaving a
    // hollow outline on the bed.
    std::size_t first = 0;
    while (first < m.colors.size() && m.colors[first] != o.sleeperColor) ++first;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const auto v = m.triangles[t];
        if (m.colors[v] != o.sleeperColor) continue;
        // Integer division rounds a vertex down to the start of its own box: with `first` at 100,
        // vertex 147 gives 100 + 47 / 20 * 20 = 140. This relies on the sleepers' vertices lying
        // in one run, twenty to a box.
        const std::size_t box = first + (v - first) / 20 * 20;
        glm::vec3 centre(0), mid(0);
        // The mean isn't the box's exact middle. Without a bottom face, 12 of the 20 corners lie
        // at the top and 8 at the bottom, so it sits at 0.6 of the height, still inside, which is
        // enough here.
        for (std::size_t k = box; k < box + 20; ++k) centre += m.vertices[k] / 20.0f;
        for (int k = 0; k < 3; ++k) mid += m.vertices[m.triangles[t + k]] / 3.0f;
        ASSERT_GT(glm::dot(TriangleNormal(m, t), mid - centre), 0)
            << "sleeper " << (box - first) / 20 << " inside out";
    }
}

TEST(MeshBuilder, TrackPartsShareNoFlatPlane) {
    // A flat face of one part in the plane of another's flicker between the two colours as depth
    // rounds one way or the other: sleepers on the bed, rails on the sleepers.
    std::vector<glm::vec3> square = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    TrackOptions o;
    const Mesh m = MeshBuilder::Track(square, o);
    // A part is recognised by its colour, read at the first corner. A triangle counts as flat when
    // its three heights agree within 1e-6, and the set keeps equal heights once however many
    // triangles lie there.
    auto flatHeights = [&](const Color& part) {
        std::set<float> heights;
        for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const auto a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            if (m.colors[a] != part) continue;
            if (std::abs(m.vertices[a].y - m.vertices[b].y) < 1e-6f &&
                std::abs(m.vertices[a].y - m.vertices[c].y) < 1e-6f)
                heights.insert(m.vertices[a].y);
        }
        return heights;
    };
    const auto bed = flatHeights(o.bedColor), sleepers = flatHeights(o.sleeperColor),
               rails = flatHeights(o.railColor);
    // An empty set would let the loops below pass without comparing anything.
    ASSERT_FALSE(bed.empty() || sleepers.empty() || rails.empty());
    for (auto [lower, upper, what] : {std::tuple{&bed, &sleepers, "sleeper on the bed"},
                                      std::tuple{&sleepers, &rails, "rail on a sleeper"}})
        for (float low : *lower)
            for (float high : *upper) EXPECT_GT(std::abs(low - high), 1e-3f) << what << " at height " << low;
}

TEST(MeshBuilder, TrackBandsNeedNoJointsAlongStraights) {
    // The square sampled every quarter metre, as a rail's curve is, draws the same rails and bed as its
    // corners alone; a circle keeps a joint at every sample, so its bands still follow it.
    std::vector<glm::vec3> corners = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, sampled, circle;
    // Each side gives samples 0 to 39 and leaves its end to the next side, whose first sample is
    // that corner. The modulo leads the last side back to the first corner, so the 160 points hold
    // no duplicate.
    for (std::size_t c = 0; c < corners.size(); ++c)
        for (int k = 0; k < 40; ++k)
            sampled.push_back(glm::mix(corners[c], corners[(c + 1) % corners.size()], k / 40.0f));
    for (int k = 0; k < 64; ++k) {
        const float a = 6.2831853f * k / 64;
        circle.push_back({5 * std::cos(a), 0, 5 * std::sin(a)});
    }
    TrackOptions o;
    // Sleepers are left out because they are placed by spacing, not by joint.
    auto bandTriangles = [&](const Mesh& m) {
        int n = 0;
        for (std::size_t t = 0; t < m.triangles.size(); t += 3)
            n += m.colors[m.triangles[t]] != o.sleeperColor;
        return n;
    };
    const Mesh fine = MeshBuilder::Track(sampled, o), coarse = MeshBuilder::Track(corners, o);
    EXPECT_EQ(bandTriangles(fine), bandTriangles(coarse));
    EXPECT_NEAR(fine.boundsMax().x, coarse.boundsMax().x, 1e-4f);
    EXPECT_NEAR(fine.boundsMin().z, coarse.boundsMin().z, 1e-4f);
    // Bed, two rails: three bands of a top and two walls per joint.
    EXPECT_EQ(bandTriangles(MeshBuilder::Track(circle, o)), 64 * 3 * 6);
}

TEST(MeshBuilder, WithoutFacesTowardDropsOnlyTheFacesLookingThatWay) {
    Mesh wheel;  // on its side, as a cart's wheel: the caps look along X
    // The turn about Z lays the cylinder's axis from Y onto X. Four sides and two caps, two
    // triangles each, make 12 on 16 + 8 = 24 corners; losing one cap leaves 10 and 20.
    wheel.Append(MeshBuilder::Cylinder(1, 0.5f, 4),
                 glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 0, 1}));
    const glm::vec3 down(0, -1, 0);
    // A negative `triangles` leaves both counts unchecked. The box loses its bottom, 12 - 2 = 10
    // triangles and 24 - 4 = 20 corners, while no face of the sphere looks straight down, so its
    // counts stay.
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 toward;
        int triangles, vertices;
    } cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), down, 10, 20},
        {"cone", MeshBuilder::Cone(1, 2, 8), down, 8, 24},  // its base was 6 triangles on 8 corners
        {"sphere", MeshBuilder::Sphere(1, 8, 4), down, MeshBuilder::Sphere(1, 8, 4).triangleCount(),
         MeshBuilder::Sphere(1, 8, 4).vertexCount()},
        {"track, coloured", MeshBuilder::Track({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}), down, -1,
         -1},
        {"wheel, inner cap", wheel, {-1, 0, 0}, 10, 20},
        {"wheel, no direction", wheel, {0, 0, 0}, 12, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.toward == down ? MeshBuilder::WithoutUndersides(c.mesh)
                                        : MeshBuilder::WithoutFacesToward(c.mesh, c.toward);
        ExpectWellFormed(m);
        if (c.triangles >= 0) {
            EXPECT_EQ(m.triangleCount(), c.triangles);
            EXPECT_EQ(m.vertexCount(), c.vertices);
        }
        // Only faces looking almost straight that way must be gone: 0.999 is a cone of about 2.6
        // degrees. With a zero direction every product is 0 and the check holds.
        for (size_t t = 0; t < m.triangles.size(); t += 3)
            ASSERT_LT(glm::dot(TriangleNormal(m, t), c.toward), 0.999f);
        // The bounds must not shrink, since the corner positions of a dropped face are also held
        // by its neighbours.
        EXPECT_EQ(m.boundsMin(), c.mesh.boundsMin());
        EXPECT_EQ(m.boundsMax(), c.mesh.boundsMax());
        EXPECT_EQ(m.colors.size(), c.mesh.colors.empty() ? 0u : m.vertices.size());
    }
}

// Shaded flat from each face's last corner, a welded mesh draws every face as before: the same corners
// in the same winding, that corner carrying the face's normal and colour.
TEST(MeshBuilder, WeldedFacesShareCornersAndKeepTheirLook) {
    Mesh twoColours;  // parts of one mesh touching at a face, as merged cart parts do
    Mesh red = MeshBuilder::Box({1, 1, 1}), blue = MeshBuilder::Box({1, 1, 1});
    red.colors.assign(red.vertices.size(), Color(1, 0, 0, 1));
    blue.colors.assign(blue.vertices.size(), Color(0, 0, 1, 1));
    twoColours.Append(red);
    // Moved by one, the blue box's -X face lies on the red one's +X face at x = 0.5. Corners there
    // agree in position but not in colour, which a weld by position alone would mix up.
    twoColours.Append(blue, glm::translate(glm::mat4(1), {1, 0, 0}));
    struct Case {
        const char* name;
        Mesh mesh;
    } cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3})},
        {"cylinder", MeshBuilder::Cylinder(1, 2, 6)},
        {"sphere", MeshBuilder::Sphere(1, 4, 2)},
        {"capsule", MeshBuilder::Capsule(0.5f, 2, 5, 1)},
        {"two colours", twoColours},
        {"track", MeshBuilder::Track({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = MeshBuilder::Welded(c.mesh);
        ASSERT_EQ(m.triangleCount(), c.mesh.triangleCount());
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        ASSERT_EQ(m.colors.size(), c.mesh.colors.empty() ? 0u : m.vertices.size());
        EXPECT_LT(m.vertexCount(), c.mesh.vertexCount());
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            // Welding may start a triangle at another corner, so positions are compared without
            // regard to order, and the normals below check the winding. Tuples are used because a
            // multiset needs elements it can order.
            std::multiset<std::tuple<float, float, float>> was, now;
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 a = c.mesh.vertices[c.mesh.triangles[t + k]],
                                b = m.vertices[m.triangles[t + k]];
                was.insert({a.x, a.y, a.z});
                now.insert({b.x, b.y, b.z});
            }
            ASSERT_EQ(was, now) << "triangle " << t / 3;
            const std::uint32_t from = c.mesh.triangles[t + 2], last = m.triangles[t + 2];
            ASSERT_GT(glm::dot(TriangleNormal(m, t), TriangleNormal(c.mesh, t)), 0.999f) << "turned over";
            ASSERT_EQ(m.normals[last], c.mesh.normals[from]) << "triangle " << t / 3;
            if (!c.mesh.colors.empty()) {
                ASSERT_EQ(m.colors[last], c.mesh.colors[from]) << "triangle " << t / 3;
            }
        }
        EXPECT_EQ(m.boundsMin(), c.mesh.boundsMin());
        EXPECT_EQ(m.boundsMax(), c.mesh.boundsMax());
    }

    // A blend shape holds one offset per vertex, so merging vertices would break its match with
    // them; such a mesh must keep all 24.
    Mesh shaped = MeshBuilder::Box({1, 1, 1});
    shaped.blendShapes.push_back(
        {"grow", std::vector<glm::vec3>(shaped.vertices.size(), glm::vec3(0.1f)), {}});
    EXPECT_EQ(MeshBuilder::Welded(shaped).vertexCount(), shaped.vertexCount())
        << "blend shapes index the corners";
}

TEST(MeshBuilder, TooShortPathGivesAnEmptyMesh) {
    EXPECT_EQ(MeshBuilder::Track({{0, 0, 0}, {1, 0, 0}}).vertexCount(), 0);
    EXPECT_EQ(MeshBuilder::Ribbon({}, 1, 0.1f).vertexCount(), 0);
}

TEST(Mesh, ValidateDropsBrokenTrianglesAndFillsMissingData) {
    Mesh m = MeshBuilder::Box({1, 1, 1});
    const auto version = m.version();
    // The box has vertices 0 to 23, so index 999 spoils only this thirteenth triangle; the twelve
    // before it must survive.
    m.triangles.insert(m.triangles.end(), {0, 1, 999});
    m.uv.pop_back();
    EXPECT_TRUE(m.Validate());
    EXPECT_EQ(m.triangleCount(), 12);
    EXPECT_EQ(m.uv.size(), m.vertices.size());
    // A repair has to change the version, or a holder of the old number couldn't tell that the
    // data differ. The second call finds nothing to repair.
    EXPECT_NE(m.version(), version);
    EXPECT_FALSE(m.Validate());
}

TEST(Mesh, CopiesAreDistinctForCaches) {
    const Mesh a = MeshBuilder::Box({1, 1, 1});
    const Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    Mesh c;
    c.Append(a, glm::mat4(1));
    c.Append(a, glm::mat4(1));
    EXPECT_EQ(c.triangleCount(), 24);
    // Append has to shift the second box's indices by the 24 vertices already there: its last
    // index, 23, becomes 47.
    EXPECT_EQ(c.triangles.back(), 47u);
}
