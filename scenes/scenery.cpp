// Scenery: a seeded scatter of low-poly props per rail, each rail with its own mix and colours.
#include "scenes/scenery.h"

#include "platform/color.h"
#include "platform/mesh_builder.h"
#include "platform/object.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using Kind = SceneryProp::Kind;

// Measured on the ground plane, ignoring height, and to the segments between points, not just the
// points. The last point joins back to the first, so the curve counts as a closed loop. An empty
// curve gives the largest float, that is, nothing nearby.
float DistanceToCurve(const std::vector<glm::vec3>& curve, glm::vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const glm::vec2 a(curve[i].x, curve[i].z),
            b(curve[(i + 1) % curve.size()].x, curve[(i + 1) % curve.size()].z);
        const glm::vec2 ab = b - a;
        // The clamp keeps the nearest point on the segment. For a = (0,0), b = (4,0), p = (6,0)
        // the ratio is 24 / 16 = 1.5, clamped to 1, so the distance is 2. Repeated points have no
        // length and use t = 0, which avoids dividing by zero.
        const float t =
            glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// Props stand on the ground, turned about the vertical only and seen from above: their undersides are
// never drawn, so they are not built. They are untextured, so their faces share corners.
engine::MeshPtr Shared(const std::string& key, const std::function<engine::Mesh()>& make) {
    // The key alone decides: `make` runs only the first time a key is seen, so a different shape
    // needs a different key. Tree and conifer both use "trunk" and must keep the same dimensions,
    // or whichever is built first would set both.
    static std::map<std::string, engine::MeshPtr> cache;
    auto& slot = cache[key];
    if (!slot)
        slot = std::make_shared<engine::Mesh>(MeshBuilder::Welded(MeshBuilder::WithoutUndersides(make())));
    return slot;
}

// Meshes are shared between props, but each piece gets its own material, so recolouring one piece
// leaves the others alone.
GameObject& Piece(GameObject& parent, const char* name, const engine::MeshPtr& mesh, const Color& color,
                  const glm::vec3& at, const glm::vec3& scale = glm::vec3(1)) {
    GameObject& piece = GameObject::Create(name, &parent.transform());
    piece.transform().SetLocalPosition(at);
    piece.transform().SetLocalScale(scale);
    piece.AddComponent<engine::MeshFilter>().sharedMesh = mesh;
    auto material = std::make_shared<engine::MaterialPtr::element_type>();
    material->color = color;
    piece.AddComponent<engine::MeshRenderer>().SetMaterial(material);
    return piece;
}

// The piece must already have a MeshRenderer, as the result is not checked; those made by Piece
// do.
void Shadow(GameObject& piece, float radius) {
    auto* renderer = piece.GetComponent<engine::MeshRenderer>();
    renderer->castShadow = true;
    renderer->shadowRadius = radius;
}

const Color kTrunk(0.5f, 0.34f, 0.22f, 1);

// All sizes and positions here are in the prop's own space; BuildScenery puts its place, turn and
// scale on the parent node. Odd variants take crownA and even ones crownB, so neighbours in the
// list alternate.
void BuildProp(GameObject& prop, const SceneryProp& p, const SceneryTheme& theme, int variant) {
    const Color crown = variant % 2 ? theme.crownA : theme.crownB;
    switch (p.kind) {
        case Kind::Tree: {
            Piece(prop, "trunk", Shared("trunk", [] { return MeshBuilder::Cylinder(0.12f, 0.7f, 6); }),
                  kTrunk, glm::vec3(0, 0.35f, 0));
            Shadow(Piece(prop, "crown", Shared("crown", [] { return MeshBuilder::Sphere(0.6f, 7, 5); }),
                         crown, glm::vec3(0, 1.05f, 0), glm::vec3(1, 0.9f, 1)),
                   0.75f);
            break;
        }
        case Kind::Conifer: {
            Piece(prop, "trunk", Shared("trunk", [] { return MeshBuilder::Cylinder(0.12f, 0.7f, 6); }),
                  kTrunk, glm::vec3(0, 0.3f, 0));
            // Both tiers share one mesh; the upper is the same cone at 0.72 of the size and
            // slightly darker. Only the lower, wider one casts a shadow.
            auto cone = Shared("needles", [] { return MeshBuilder::Cone(0.6f, 1.0f, 7); });
            Shadow(Piece(prop, "lower", cone, crown, glm::vec3(0, 0.95f, 0)), 0.7f);
            Piece(prop, "upper", cone, crown * Color(0.9f, 0.95f, 0.9f, 1), glm::vec3(0, 1.5f, 0),
                  glm::vec3(0.72f));
            break;
        }
        case Kind::Bush:
            Shadow(Piece(prop, "bush", Shared("bush", [] { return MeshBuilder::Sphere(0.34f, 6, 4); }),
                         crown * Color(0.85f, 0.88f, 0.85f, 1), glm::vec3(0, 0.22f, 0),
                         glm::vec3(1.3f, 0.8f, 1.1f)),
                   0.45f);
            break;
        case Kind::Rock:
            // Squashed to 0.4 * 0.7 = 0.28 high from its middle and centred at 0.15, the rock sits
            // partly below the ground instead of balancing on a point.
            Shadow(Piece(prop, "rock", Shared("rock", [] { return MeshBuilder::Sphere(0.4f, 5, 3); }),
                         theme.rock, glm::vec3(0, 0.15f, 0), glm::vec3(1.25f, 0.7f, 1)),
                   0.5f);
            break;
        case Kind::Station: {
            Piece(prop, "platform",
                  Shared("platform", [] { return MeshBuilder::Box(glm::vec3(3.0f, 0.16f, 1.3f)); }),
                  Color(0.7f, 0.7f, 0.72f, 1), glm::vec3(0, 0.08f, 0));
            // Half of 0.9 below 0.61 is 0.16, the top of the platform, so the hall stands exactly
            // on it. Change one height and the other, and the door's, must follow.
            Shadow(Piece(prop, "hall",
                         Shared("hall", [] { return MeshBuilder::Box(glm::vec3(2.0f, 0.9f, 0.8f)); }),
                         theme.stationWall, glm::vec3(0, 0.61f, -0.15f)),
                   1.2f);
            // The roof rests on the walls and overhangs them a little.
            Piece(prop, "roof", Shared("stationRoof", [] { return MeshBuilder::Cone(0.95f, 0.55f, 4); }),
                  theme.stationRoof, glm::vec3(0, 1.33f, -0.15f), glm::vec3(1.75f, 1, 0.75f))
                .transform()
                .SetLocalEulerAngles(glm::vec3(0, 45, 0));
            // The hall's front is at -0.15 + 0.4 = 0.25 and the door spans 0.24 to 0.28, so it
            // stands 0.03 proud of the wall and the two faces never coincide.
            Piece(prop, "door",
                  Shared("door", [] { return MeshBuilder::Box(glm::vec3(0.36f, 0.56f, 0.04f)); }),
                  Color(0.45f, 0.3f, 0.22f, 1), glm::vec3(0, 0.44f, 0.26f));
            break;
        }
    }
}

}  // namespace

// Returns places only; BuildScenery makes the objects. A curve of fewer than three points encloses
// nothing and gives no props.
std::vector<SceneryProp> PlaceScenery(const std::vector<glm::vec3>& curve, int railIndex,
                                      const SceneryTheme& theme, const std::vector<glm::vec3>& keepClear,
                                      float clearance, float size) {
    std::vector<SceneryProp> props;
    if (curve.size() < 3) return props;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : curve) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    // Mostly within the view: inside the loop and a short way beyond it.
    lo -= glm::vec2(theme.spread);
    hi += glm::vec2(theme.spread);
    // Seeding from the rail index gives a rail the same layout on each run and different rails
    // different ones. All kinds draw from this one sequence, so changing a count or a clearance
    // also moves the props placed after it.
    std::mt19937 random(0x5eed0u + static_cast<unsigned>(railIndex) * 7919u);
    std::uniform_real_distribution<float> unit(0, 1);

    // True when `at` keeps its distance from the track, the keepClear points and every prop placed
    // so far. `room` is the candidate's own extra space, added to each of the three distances.
    auto clear = [&](glm::vec2 at, float room) {
        if (DistanceToCurve(curve, at) < clearance + room) return false;
        for (const glm::vec3& k : keepClear)
            if (glm::length(glm::vec2(k.x, k.z) - at) < clearance + room + 0.6f) return false;
        for (const SceneryProp& other : props) {
            // The station's platform reaches 1.5 from its middle; nothing grows through it.
            const float apart = other.kind == Kind::Station ? 1.5f + 0.8f * size : 1.2f * size;
            if (glm::length(glm::vec2(other.position.x, other.position.z) - at) < apart + room) return false;
        }
        return true;
    };

    // A station beside the track a quarter of the way round, facing it.
    {
        // For 40 points this is the segment from point 10 to point 11. The station goes in first,
        // without a call to clear(), so later props make way for it.
        const std::size_t i = curve.size() / 4;
        const glm::vec3 a = curve[i], b = curve[(i + 1) % curve.size()];
        glm::vec3 along = b - a;
        along.y = 0;
        // Without a horizontal direction there is no side to stand on, so the station is left out
        // and normalising a zero vector is avoided.
        if (glm::length(along) > 1e-4f) {
            along = glm::normalize(along);
            glm::vec3 centre(0);
            for (const glm::vec3& p : curve) centre += p;
            centre /= static_cast<float>(curve.size());
            glm::vec3 out = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
            if (glm::dot(out, a - centre) < 0) out = -out;
            // Starts unturned at scale 1, whatever `size` is, which is why clear() uses a fixed
            // 1.5 for its reach. The yaw then turns +z, the door's side, towards the track: for
            // out = (1,0,0) it is -90 degrees, facing -x.
            SceneryProp station{Kind::Station, a + out * (clearance + 0.3f), 0, 1};
            station.position.y = 0;
            // The door faces the track.
            station.yaw = glm::degrees(std::atan2(-out.x, -out.z));
            props.push_back(station);
        }
    }

    const std::pair<Kind, int> wanted[] = {{Kind::Tree, theme.trees},
                                           {Kind::Conifer, theme.conifers},
                                           {Kind::Rock, theme.rocks},
                                           {Kind::Bush, theme.bushes}};
    // Each kind gets 40 tries per wanted prop, so 10 trees stop after 400 at most. A crowded rail
    // ends up with fewer props instead of looping forever, and kinds listed first get the free
    // ground first.
    for (auto [kind, count] : wanted)
        for (int n = 0, tries = 0; n < count && tries < count * 40; ++tries) {
            const glm::vec2 at(lo.x + unit(random) * (hi.x - lo.x), lo.y + unit(random) * (hi.y - lo.y));
            const float room = (kind == Kind::Bush || kind == Kind::Rock ? 0.0f : 0.3f) * size;
            if (!clear(at, room)) continue;
            // Any turn will do for these kinds, and the scale runs from 0.8 to 1.3 times `size`.
            props.push_back(
                {kind, glm::vec3(at.x, 0, at.y), unit(random) * 360, (0.8f + 0.5f * unit(random)) * size});
            ++n;
        }
    return props;
}

// Positions are applied in the parent's space. The counter covers every prop, the station
// included, so names run prop0, prop1 and so on, and the same number picks the crown colour.
void BuildScenery(GameObject& parent, const std::vector<SceneryProp>& props, const SceneryTheme& theme) {
    int variant = 0;
    for (const SceneryProp& p : props) {
        GameObject& prop = GameObject::Create("prop" + std::to_string(variant), &parent.transform());
        prop.transform().SetLocalPosition(p.position);
        prop.transform().SetLocalEulerAngles(glm::vec3(0, p.yaw, 0));
        prop.transform().SetLocalScale(glm::vec3(p.scale));
        BuildProp(prop, p, theme, variant++);
    }
}
