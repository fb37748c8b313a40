// Procedural low-poly meshes with flat-shaded normals: primitives, an arch and a track along a closed path.
#pragma once

#include "platform/render.h"

#include <vector>

namespace engine {

struct TrackOptions {
    float gauge = 0.9f;  // distance between the rails' centres
    float railWidth = 0.12f;
    float railHeight = 0.12f;
    float sleeperSpacing = 0.6f;
    float sleeperLength = 1.4f;  // across the track
    float sleeperWidth = 0.22f;  // along the track
    float sleeperHeight = 0.08f;
    float bedWidth = 2.0f;  // 0: no ballast bed
    float bedHeight = 0.04f;
    // The rails and bed leave out joints where the path bends them by less than this.
    float straightness = 0.003f;
    Color railColor{0.78f, 0.80f, 0.86f, 1};
    Color sleeperColor{0.55f, 0.38f, 0.26f, 1};
    Color bedColor{0.80f, 0.74f, 0.62f, 1};
};

// Every mesh is centred on the origin with Y up unless its description says otherwise; flat normals
// throughout.
struct MeshBuilder {
    static Mesh Box(const glm::vec3& size);
    // A box whose edges are rounded with `radius` in `segments` steps (clamped to the smallest half extent).
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 2);
    // A box whose edges and corners are cut flat, `bevel` back from each edge (clamped to the smallest half
    // extent): the fewest faces that still read as a soft box.
    static Mesh ChamferedBox(const glm::vec3& size, float bevel);
    static Mesh Cylinder(float radius, float height, int segments = 12);  // axis Y
    static Mesh Cone(float radius, float height, int segments = 12);      // base at -height/2, apex up
    static Mesh Sphere(float radius, int segments = 12, int rings = 8);
    static Mesh Capsule(float radius, float height, int segments = 12, int capRings = 3);  // total height
    static Mesh Plane(float width, float depth, int subdivisions = 1);  // in XZ at y = 0, facing up
    // A plane in XZ at y = 0, facing up, cut along the given x and z lines (ascending, at least two each).
    // Its cells share their corners, so an effect worked out per vertex (a vignette) costs vertices only
    // where lines are put. Texture coordinates run 0..1 from the first line to the last.
    static Mesh Grid(const std::vector<float>& xLines, const std::vector<float>& zLines);
    static Mesh Disc(float radius, int segments = 24);  // in XZ at y = 0, facing up
    // An arch in the XY plane: two posts and a half-round top, standing on y = 0. `width` is the clear
    // opening, `height` the clear height, `thickness` the band, `depth` its extent along Z.
    static Mesh Arch(float width, float height, float thickness, float depth, int segments = 10);
    // A flat band of `width` x `height` laid on y = 0 along a closed polyline (XZ used, Y kept as lift).
    static Mesh Ribbon(const std::vector<glm::vec3>& closedPath, float width, float height,
                       float lateralOffset = 0);
    // Two rails, sleepers and an optional bed along a closed polyline; colours go into the vertex colours.
    static Mesh Track(const std::vector<glm::vec3>& closedPath, const TrackOptions& options = {});

    // The mesh less its faces that look straight down (-Y), and the corners only they used: for a part
    // that is never turned over and always seen from above, those faces are never drawn.
    static Mesh WithoutUndersides(const Mesh& mesh);
    // The mesh less its faces that look along `direction` (within about 2.5 degrees), and the corners only
    // they used: for faces another part always hides.
    static Mesh WithoutFacesToward(const Mesh& mesh, const glm::vec3& direction);

    // The mesh with its faces sharing corners wherever they meet, for a renderer that takes each face's
    // normal and colour from its last corner: faces are turned so that corner carries them, and a corner
    // is copied only where no free one is left. For untextured meshes: each shared corner keeps the
    // texture coordinates of the first face there. Meshes with blend shapes come back unchanged.
    static Mesh Welded(const Mesh& mesh);
};

}  // namespace engine
