// The demo scene: everything the game scene will show, assembled from procedural meshes for look checks.
#include "support/demo_scene.h"

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_builder.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "scenes/game_textures.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>

namespace testing_support {
using namespace engine;
namespace {

// Arc-length sampling of a closed polyline, enough to place and move the demo carts.
struct Loop {
    std::vector<glm::vec3> points;
    // along[i] is the distance from the start to points[i]. It has one entry more than points, and
    // that last entry equals length.
    std::vector<float> along;
    float length = 0;

    // Sums the sides, including the one from the last point back to the first, so callers must not
    // repeat the first point. A square of side 2 gives along = {0, 2, 4, 6, 8} and length 8.
    explicit Loop(std::vector<glm::vec3> p) : points(std::move(p)) {
        along.push_back(0);
        for (size_t i = 0; i < points.size(); ++i) {
            length += glm::length(points[(i + 1) % points.size()] - points[i]);
            along.push_back(length);
        }
    }
    // Finds the point d along the loop and, if asked, the unit direction of travel there. Any d is
    // accepted, negative or past the end: on the square of side 2, -1 wraps to 7, which falls on
    // segment 3 (from 6 to 8), halfway back to the first point.
    glm::vec3 At(float d, glm::vec3* tangent = nullptr) const {
        d = std::fmod(d, length);
        if (d < 0) d += length;
        // The search stops at the closing segment at the latest, so along[i + 1] below is always a
        // valid entry.
        size_t i = 0;
        while (i + 1 < along.size() - 1 && along[i + 1] < d) ++i;
        const glm::vec3 a = points[i], b = points[(i + 1) % points.size()];
        const float seg = along[i + 1] - along[i];
        if (tangent) *tangent = glm::normalize(b - a);
        // A zero-length segment would divide by zero, so it yields its start point instead.
        return glm::mix(a, b, seg > 0 ? (d - along[i]) / seg : 0.0f);
    }
};

// Every call makes a new material. Code that wants to share one keeps the pointer, as the static
// materials below do; code that goes on to change emission or texture settings needs its own.
std::shared_ptr<SceneMaterial> Mat(glm::vec4 color, const std::string& texture = "") {
    auto m = std::make_shared<SceneMaterial>();
    m->color = color;
    m->mainTexture = texture;
    return m;
}

// The mesh is copied into storage owned by the new object, while the material is shared with
// whoever else holds the pointer. A change to the material therefore shows on all its users.
GameObject& MeshObject(const std::string& name, const Mesh& mesh, std::shared_ptr<SceneMaterial> material,
                       Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    go.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(mesh);
    go.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return go;
}

// Turns local +z along the tangent. The height is dropped first so carts and gates stay upright,
// which means the tangent must not be vertical, as nothing would be left to normalize.
glm::quat Facing(const glm::vec3& tangent) {
    return glm::quatLookAtLH(glm::normalize(glm::vec3(tangent.x, 0, tangent.z)), glm::vec3(0, 1, 0));
}

// Moves the demo carts round the loop at a steady speed.
class DemoTrain : public Behaviour {
public:
    std::shared_ptr<Loop> loop;
    // Front cart first; each later entry rides one spacing further back.
    std::vector<Ref<Transform>> carts;
    float speed = 3.0f, spacing = 1.9f, distance = 0;

protected:
    // The distance grows without being wrapped here, because Loop::At does that on each lookup.
    void Update() override {
        distance += speed * Time::deltaTime();
        Place();
    }

public:
    // Public so that the scene can pose the train once before the first Update.
    void Place() {
        for (size_t i = 0; i < carts.size(); ++i) {
            // A cart that is gone is skipped but keeps its index, so those behind it do not jump
            // forward.
            if (!carts[i]) continue;
            glm::vec3 t;
            // This goes negative for the rear carts when distance is small, and Loop::At then
            // wraps it to the end of the loop.
            const glm::vec3 p = loop->At(distance - spacing * static_cast<float>(i), &t);
            carts[i]->SetPositionAndRotation(p + glm::vec3(0, 0.28f, 0), Facing(t));
        }
    }
};

// Builds the two-state controller for a passenger. Track names are looked up from the animator's
// object, so "ArmL" and "ArmR" must match the pivots made in Passenger. The first and last keys of
// each track are equal, so a repeat joins without a jump.
std::shared_ptr<AnimatorController> CheerController() {
    auto cheer = std::make_shared<AnimationClip>();
    cheer->name = "cheer";
    cheer->length = 0.6f;
    cheer->Add("ArmL", TrackProperty::LocalEulerAngles,
               {{0, {0, 0, 20}}, {0.3f, {0, 0, 160}}, {0.6f, {0, 0, 20}}});
    cheer->Add("ArmR", TrackProperty::LocalEulerAngles,
               {{0, {0, 0, -20}}, {0.3f, {0, 0, -160}}, {0.6f, {0, 0, -20}}});
    cheer->Add("", TrackProperty::LocalPosition,
               {{0, {0, 0.35f, 0}}, {0.3f, {0, 0.5f, 0}}, {0.6f, {0, 0.35f, 0}}});
    auto c = std::make_shared<AnimatorController>();
    // Idle has no clip, so that state has no keys of its own to play.
    c->states = {{"idle", nullptr, 1}, {"cheer", cheer, 1}};
    c->bools = {{"screem", false}};
    // The bool's spelling is a key shared with Passenger's SetBool; change it in both places or
    // the cheer will not start.
    c->transitions = {{"idle", "cheer", {{"screem", true}}, 0.15f},
                      {"cheer", "idle", {{"screem", false}}, 0.2f}};
    return c;
}

GameObject& Passenger(Transform& parent, glm::vec3 at, glm::vec4 shirt, bool cheering) {
    // One skin material serves every passenger, whereas shirts get a material for each part.
    static const auto skin = Mat({1.0f, 0.84f, 0.68f, 1});
    auto& root = GameObject::Create("Stickman", &parent);
    root.transform().SetLocalPosition(at + glm::vec3(0, 0.35f, 0));
    MeshObject("Body", MeshBuilder::Capsule(0.16f, 0.5f, 10, 2), Mat(shirt), &root.transform());
    auto& head = MeshObject("Head", MeshBuilder::Sphere(0.15f, 12, 8), skin, &root.transform());
    head.transform().SetLocalPosition({0, 0.4f, 0});
    for (int side : {-1, 1}) {
        // The pivot is the shoulder, and the arm mesh hangs 0.14 below it. Turning the pivot
        // swings the whole arm from its upper end; turning the mesh itself would spin it about its
        // middle.
        auto& pivot = GameObject::Create(side < 0 ? "ArmL" : "ArmR", &root.transform());
        pivot.transform().SetLocalPosition({0.15f * side, 0.15f, 0});
        auto& arm =
            MeshObject("Arm", MeshBuilder::Capsule(0.05f, 0.34f, 6, 1), Mat(shirt), &pivot.transform());
        arm.transform().SetLocalPosition({0, -0.14f, 0});
    }
    // The controller is assigned before SetBool because it is what declares the bool.
    auto& animator = root.AddComponent<Animator>();
    animator.controller = CheerController();
    animator.SetBool("screem", cheering);
    return root;
}

// Builds one cart whose trim adds up with its level: a level 4 cart has the stripe, roof and lamp
// but no fins. The level indexes the colour list unchecked, so it must be 0 to 6.
GameObject& Cart(int level, Transform* parent) {
    const glm::vec4 color = DemoLevelColors()[static_cast<size_t>(level)];
    static const auto wheelMat = Mat({0.22f, 0.24f, 0.3f, 1});
    static const auto trimMat = Mat({0.96f, 0.96f, 0.94f, 1});
    // Each level adds 4 percent, up to 1.24 at level 6. The scale sits on the cart's root, so the
    // passengers and trim grow with the body.
    const float grow = 1.0f + 0.04f * static_cast<float>(level);
    auto& cart = GameObject::Create("DemoCart" + std::to_string(level), parent);
    cart.transform().SetLocalScale(glm::vec3(grow));
    auto& body = MeshObject("Body", MeshBuilder::RoundedBox({1.0f, 0.55f, 1.45f}, 0.16f, 2), Mat(color),
                            &cart.transform());
    body.transform().SetLocalPosition({0, 0.2f, 0});
    body.GetComponent<MeshRenderer>()->castShadow = true;
    body.GetComponent<MeshRenderer>()->shadowRadius = 0.95f;
    if (level >= 1) {  // a light stripe along the sides
        // The stripe is 1.03 wide against the body's 1.0, so it stands out slightly on both sides;
        // at equal widths the faces would coincide and flicker.
        auto& stripe =
            MeshObject("Stripe", MeshBuilder::Box({1.03f, 0.08f, 1.2f}), trimMat, &cart.transform());
        stripe.transform().SetLocalPosition({0, 0.22f, 0});
    }
    if (level >= 3) {  // a roof on posts
        // The darkening also scales alpha, so 0.15 is added back to it: 1 * 0.85 + 0.15 = 1, and
        // the roof stays opaque.
        auto& roof = MeshObject("Roof", MeshBuilder::RoundedBox({1.05f, 0.08f, 1.3f}, 0.04f, 1),
                                Mat(color * 0.85f + glm::vec4(0, 0, 0, 0.15f)), &cart.transform());
        roof.transform().SetLocalPosition({0, 1.25f, 0});
        for (float x : {-0.45f, 0.45f})
            for (float z : {-0.55f, 0.55f}) {
                auto& post =
                    MeshObject("Post", MeshBuilder::Cylinder(0.03f, 0.8f, 6), trimMat, &cart.transform());
                post.transform().SetLocalPosition({x, 0.85f, z});
            }
    }
    if (level >= 4) {  // a lamp at the front
        // Not static like the trim, since the emission set next belongs to the lamp alone.
        auto lamp = Mat({1.0f, 0.95f, 0.6f, 1});
        lamp->emissionColor = {0.5f, 0.45f, 0.2f, 1};
        auto& l = MeshObject("Lamp", MeshBuilder::Sphere(0.1f, 8, 6), lamp, &cart.transform());
        l.transform().SetLocalPosition({0, 0.35f, 0.76f});
    }
    if (level >= 5) {  // fins at the back
        for (int side : {-1, 1}) {
            auto& fin = MeshObject("Fin", MeshBuilder::Cone(0.12f, 0.5f, 4), trimMat, &cart.transform());
            fin.transform().SetLocalPosition({0.42f * side, 0.6f, -0.6f});
        }
    }
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.45f, 0.45f}) {
            auto& wheel =
                MeshObject("Wheel", MeshBuilder::Cylinder(0.17f, 0.12f, 10), wheelMat, &cart.transform());
            wheel.transform().SetLocalPosition({x, -0.05f, z});
            // Cylinders stand upright, as the posts use them; a quarter turn about z lays the axis
            // across the cart like an axle.
            wheel.transform().SetLocalEulerAngles({0, 0, 90});
        }
    static const glm::vec4 shirts[] = {{0.95f, 0.45f, 0.35f, 1}, {0.3f, 0.55f, 0.95f, 1}};
    // The two indices always differ in parity, so the passengers of one cart never wear the same
    // shirt, and the front one's colour alternates from level to level.
    Passenger(cart.transform(), {0, 0.2f, 0.3f}, shirts[level % 2], level >= 5);
    Passenger(cart.transform(), {0, 0.2f, -0.3f}, shirts[(level + 1) % 2], level >= 5);
    return cart;
}

// Sets a gate across the track at the given distance along the loop, facing the direction of
// travel.
void Gate(const Loop& loop, float at, Transform* parent) {
    glm::vec3 t;
    const glm::vec3 p = loop.At(at, &t);
    auto& gate = GameObject::Create("Gate", parent);
    gate.transform().SetPositionAndRotation(p, Facing(t));
    auto frame = Mat({0.98f, 0.55f, 0.3f, 1});
    MeshObject("Arch", MeshBuilder::Arch(2.6f, 2.6f, 0.35f, 0.45f, 12), frame, &gate.transform());
    auto lights = Mat({1, 1, 1, 1}, "lights");
    lights->emissionColor = {0.25f, 0.2f, 0.05f, 1};
    lights->mainTextureScale = {3, 1};
    auto& strip = MeshObject("Lights", MeshBuilder::Box({3.0f, 0.16f, 0.5f}), lights, &gate.transform());
    strip.transform().SetLocalPosition({0, 2.2f, 0});
    for (int side : {-1, 1}) {
        // The door hangs from a hinge at the side of the opening and is offset 0.64 towards the
        // middle, so turning the hinge swings it like a real door. With the hinge at 1.3 and a
        // 1.25 wide leaf, a closed door would end 0.035 short of the centre.
        auto& hinge = GameObject::Create(side < 0 ? "LeftDoor" : "RightDoor", &gate.transform());
        hinge.transform().SetLocalPosition({1.3f * side, 0, 0});
        // Opposite signs mirror the two doors, so both open to the same side of the gate.
        hinge.transform().SetLocalEulerAngles({0, side * 70.0f, 0});
        auto door = Mat({0.35f, 0.7f, 0.95f, 1}, "door");
        door->mainTextureOffset = {0, 0.5f};
        auto& leaf = MeshObject("Door", MeshBuilder::Box({1.25f, 1.6f, 0.08f}), door, &hinge.transform());
        leaf.transform().SetLocalPosition({-0.64f * side, 0.85f, 0});
    }
    auto& fx = GameObject::Create("Confetti", &gate.transform());
    fx.transform().SetLocalPosition({0, 2.6f, 0});
    auto& ps = fx.AddComponent<ParticleSystem>();
    // A fixed seed keeps the confetti the same from run to run, which matters when pictures are
    // compared.
    ps.randomSeed = 11;
    ps.main.startLifetime = {1.2f, 2.0f};
    ps.main.startSpeed = {3.0f, 5.0f};
    ps.main.startSize = {0.12f, 0.2f};
    ps.main.gravityModifier = 0.5f;
    ps.main.startColorMin = {1.0f, 0.35f, 0.45f, 1};
    ps.main.startColorMax = {0.3f, 0.7f, 1.0f, 1};
    ps.main.angularVelocity = {-360.0f, 360.0f};
    ps.shape.angle = 40;
    // With lives of 1.2 to 2 seconds, 40 a second means roughly 48 to 80 pieces in the air once
    // the flow is steady.
    ps.emission.rateOverTime = 40;
}

// The parts are placed upward from the root, which stands on the ground, so scaling the root makes
// the tree taller without lifting or sinking it.
void Tree(glm::vec3 at, float scale, Transform* parent) {
    static const auto trunk = Mat({0.55f, 0.38f, 0.25f, 1});
    static const auto leaves = Mat({0.36f, 0.66f, 0.38f, 1});
    auto& tree = GameObject::Create("Tree", parent);
    tree.transform().SetPosition(at);
    tree.transform().SetLocalScale(glm::vec3(scale));
    auto& t = MeshObject("Trunk", MeshBuilder::Cylinder(0.12f, 0.6f, 6), trunk, &tree.transform());
    t.transform().SetLocalPosition({0, 0.3f, 0});
    auto& crown = MeshObject("Crown", MeshBuilder::Cone(0.6f, 1.4f, 7), leaves, &tree.transform());
    crown.transform().SetLocalPosition({0, 1.25f, 0});
    auto& crown2 = MeshObject("Crown", MeshBuilder::Cone(0.45f, 1.0f, 7), leaves, &tree.transform());
    crown2.transform().SetLocalPosition({0, 1.8f, 0});
    // Only the lower, wider crown is switched on as a shadow caster here, one for the whole tree.
    crown.GetComponent<MeshRenderer>()->castShadow = true;
}

void Rock(glm::vec3 at, float scale, Transform* parent) {
    static const auto stone = Mat({0.7f, 0.72f, 0.74f, 1});
    auto& rock = MeshObject("Rock", MeshBuilder::Sphere(0.4f, 6, 4), stone, parent);
    // The lift is small and follows the scale, so the lower part of the flattened sphere stays in
    // the ground at any size.
    rock.transform().SetPosition(at + glm::vec3(0, 0.1f * scale, 0));
    rock.transform().SetLocalScale(glm::vec3(scale, scale * 0.6f, scale));
    // The turn is derived from the position, which makes rocks look different yet the same on
    // every run: x = 5.5 gives 203.5 degrees.
    rock.transform().SetLocalEulerAngles({0, at.x * 37.0f, 0});
}

// Both anchors are one point, so size is the rect's real size and not an addition to the parent's.
// The pivot equals the anchor, so pos is measured between matching edges: the top bar's (0.5, 1)
// with y = -40 puts its top edge 40 below the top of the screen.
RectTransform& UiRect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
    auto& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return rt;
}

// The defaults centre the text box in its parent. The Text is returned so that callers can set
// outline, shadow or alignment on it.
Text& Label(const std::string& name, Transform& parent, const std::string& value, float size, bool bold,
            glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pos = {0, 0}, glm::vec2 box = {400, 100}) {
    auto& rt = UiRect(name, parent, anchor, pos, box);
    auto& t = rt.gameObject().AddComponent<Text>();
    t.text = value;
    t.fontSize = size;
    t.SetBold(bold);
    t.color = {1, 1, 1, 1};
    return t;
}

// The game's UI in outline: balance at the top, four upgrade buttons at the bottom, a boost button at the
// side.
void DemoUI() {
    auto& canvasGo = GameObject::Create("Canvas");
    auto& canvas = canvasGo.AddComponent<Canvas>();
    // The sizes and positions below are in units of this 1080 by 1920 layout.
    canvas.referenceResolution = {1080, 1920};
    Transform& root = canvasGo.transform();

    auto& bar = UiRect("TopBar", root, {0.5f, 1}, {0, -40}, {620, 140});
    auto& barImage = bar.gameObject().AddComponent<Image>();
    barImage.color = {0.1f, 0.14f, 0.2f, 0.35f};
    // Half the bar's height of 140, which rounds its ends fully; the price pills and the round
    // side button use the same rule.
    barImage.cornerRadius = 70;
    auto& coin = UiRect("Coin", bar.transform(), {0, 0.5f}, {30, 0}, {96, 96});
    coin.gameObject().AddComponent<Image>().sprite = "coin";
    auto& balance = Label("Balance", bar.transform(), "$12.4K", 110, true, {0, 0.5f}, {140, 0}, {460, 130});
    balance.alignment = TextAnchor::MiddleLeft;
    balance.outline = true;
    balance.outlineColor = {0.1f, 0.12f, 0.2f, 0.8f};
    balance.outlineDistance = {3, -3};

    struct ButtonSpec {
        const char* label;
        const char* price;
        Color color;
        const char* icon;
    };
    const ButtonSpec buttons[] = {{"Add", "$150", {0.30f, 0.72f, 0.36f, 1}, "circle"},
                                  {"Merge", "$1.2K", {0.97f, 0.60f, 0.22f, 1}, "star"},
                                  {"Income", "$600", {0.27f, 0.56f, 0.93f, 1}, "coin"},
                                  {"Size up", "max", {0.58f, 0.40f, 0.86f, 1}, "ring"}};
    // The row is 4 * 240 + 3 * 16 = 1008 wide, which leaves 36 on either side of the 1080 layout.
    const float w = 240, gap = 16, total = 4 * w + 3 * gap;
    for (int i = 0; i < 4; ++i) {
        const ButtonSpec& b = buttons[i];
        // Centres measured from the middle of the screen: -384, -128, 128 and 384.
        const float x = -total / 2 + w / 2 + i * (w + gap);
        auto& shadowRt = UiRect(std::string(b.label) + "Shadow", root, {0.5f, 0}, {x, 124}, {w, 260});
        auto& shadowImg = shadowRt.gameObject().AddComponent<Image>();
        shadowImg.color = {0, 0, 0, 0.18f};
        shadowImg.cornerRadius = 44;
        shadowRt.pivot = {0.5f, 0};
        // This 122 replaces the 124 given above, so the shadow shows 8 units below its button,
        // which sits at 130.
        shadowRt.SetAnchoredPosition({x, 122});
        auto& rt = UiRect(b.label, root, {0.5f, 0}, {x, 130}, {w, 260});
        rt.pivot = {0.5f, 0};
        rt.SetAnchoredPosition({x, 130});
        auto& img = rt.gameObject().AddComponent<Image>();
        // The fourth button is shown as maxed out, so grey takes the place of the colour in its
        // spec.
        img.color = i == 3 ? Color(0.62f, 0.64f, 0.68f, 1) : b.color;
        img.cornerRadius = 44;
        rt.gameObject().AddComponent<Button>();
        auto& icon = UiRect("Icon", rt.transform(), {0.5f, 1}, {0, -24}, {84, 84});
        icon.gameObject().AddComponent<Image>().sprite = b.icon;
        Label("Label", rt.transform(), b.label, 46, true, {0.5f, 0.5f}, {0, -10}, {w - 16, 60}).shadow = true;
        auto& pill = UiRect("Pill", rt.transform(), {0.5f, 0}, {0, 20}, {w - 40, 64});
        auto& pillImg = pill.gameObject().AddComponent<Image>();
        pillImg.color = {0, 0, 0, 0.22f};
        pillImg.cornerRadius = 32;
        Label("Price", pill.transform(), b.price, 40, true, {0.5f, 0.5f}, {0, 0}, {w - 50, 60});
    }

    auto& side = UiRect("RocketButton", root, {1, 0.5f}, {-30, 150}, {150, 150});
    auto& sideImg = side.gameObject().AddComponent<Image>();
    sideImg.color = {0.95f, 0.35f, 0.4f, 1};
    sideImg.cornerRadius = 75;
    auto& ring = UiRect("Countdown", side.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& ringImg = ring.gameObject().AddComponent<Image>();
    ringImg.sprite = "ring";
    ringImg.type = ImageType::Filled;
    ringImg.fillMethod = FillMethod::Radial360;
    ringImg.fillOrigin = 2;
    // 0.65 of a full turn, so the ring covers 234 degrees.
    ringImg.SetFillAmount(0.65f);
    Label("Boost", side.transform(), "x3", 56, true).outline = true;
}

}  // namespace

// One colour for each cart level, 0 to 6, in order. The list is static, so the returned reference
// stays valid.
const std::vector<glm::vec4>& DemoLevelColors() {
    static const std::vector<glm::vec4> colors = {
        {0.49f, 0.56f, 0.70f, 1},  // grey-blue
        {0.17f, 0.66f, 0.64f, 1},  // teal
        {0.45f, 0.76f, 0.33f, 1},  // green
        {0.97f, 0.81f, 0.30f, 1},  // yellow
        {0.96f, 0.58f, 0.27f, 1},  // orange
        {0.88f, 0.33f, 0.33f, 1},  // red
        {0.55f, 0.35f, 0.82f, 1},  // violet
    };
    return colors;
}

// Points of a stadium-shaped loop, 7.2 wide and 15.6 long. Only the two half circles are listed,
// 17 points each with both ends included; the straights are the gaps between them, closed by Loop.
std::vector<glm::vec3> DemoLoop() {
    std::vector<glm::vec3> pts;
    const float r = 3.6f, half = 4.2f;
    const int arc = 16;
    const float pi = glm::pi<float>();
    for (int i = 0; i <= arc; ++i) {  // far end, x from +r to -r
        const float a = pi * i / arc;
        pts.push_back({r * std::cos(a), 0, half + r * std::sin(a)});
    }
    for (int i = 0; i <= arc; ++i) {  // near end
        // Starting from pi carries on in the same turning sense, so the first near point lies
        // straight across from the last far one and the path does not cross itself.
        const float a = pi + pi * i / arc;
        pts.push_back({r * std::cos(a), 0, -half + r * std::sin(a)});
    }
    return pts;
}

// Order matters in places: the loop must exist before the gate and train that are placed on it,
// and the carts before the emoji that is hung on one of them.
void BuildDemoScene(Scene&) {
    auto& cameraGo = GameObject::Create("Main Camera");
    cameraGo.tag = "MainCamera";
    auto& camera = cameraGo.AddComponent<Camera>();
    camera.fieldOfView = 50;
    camera.backgroundColor = {0.62f, 0.80f, 0.66f, 1};
    cameraGo.transform().SetPosition({0, 21, -15.5f});
    cameraGo.transform().LookAt({0, 0, -0.6f});

    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({52, 35, 0});
    auto& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.93f, 0.82f, 1};
    light.intensity = 0.78f;
    light.ambientColor = {0.52f, 0.58f, 0.68f, 1};

    auto ground = Mat({0.62f, 0.80f, 0.52f, 1});
    ground->SetFloat("_Vignette", 0.28f);
    ground->SetFloat("_VignetteRadius", 22);
    MeshObject("Ground", MeshBuilder::Plane(80, 80, 24), ground);

    const auto loopPoints = DemoLoop();
    // The same points feed the track mesh and the path, so the carts run on the rail that is
    // drawn.
    auto loop = std::make_shared<Loop>(loopPoints);
    auto trackMat = Mat({1, 1, 1, 1});
    MeshObject("Rail", MeshBuilder::Track(loopPoints), trackMat);

    auto& propRoot = GameObject::Create("Props");
    const glm::vec3 trees[] = {{-6.5f, 0, 7},   {6.8f, 0, 3.5f},   {-7.2f, 0, -2},    {6.2f, 0, -7.5f},
                               {0.5f, 0, 0.8f}, {-5.6f, 0, -9.5f}, {-1.0f, 0, -1.6f}, {7.5f, 0, 10}};
    float s = 0.9f;
    // The scale is raised before each use, so the trees go from 0.97 for the first to 1.46 for the
    // eighth.
    for (const auto& t : trees) Tree(t, s += 0.07f, &propRoot.transform());
    const glm::vec3 rocks[] = {{-5.5f, 0, 1.5f}, {5.5f, 0, 9}, {1.2f, 0, -2.6f}, {-6.5f, 0, 11}};
    for (const auto& r : rocks) Rock(r, 0.9f, &propRoot.transform());

    Gate(*loop, loop->length * 0.62f, nullptr);

    auto& trainGo = GameObject::Create("Train");
    auto& train = trainGo.AddComponent<DemoTrain>();
    train.loop = loop;
    train.distance = loop->length * 0.5f;
    // Counting down puts the level 6 cart first in the list, so it leads the train.
    for (int level = 6; level >= 0; --level)
        train.carts.push_back(Ref<Transform>(Cart(level, &trainGo.transform()).transform()));
    // Without this the carts would sit together at the origin until the first Update.
    train.Place();

    // Child 0 is the leading level 6 cart, the first one created under the train. The emoji moves
    // with it and takes on its 1.24 scale.
    auto& emoji = GameObject::Create("Emoji", &trainGo.transform().GetChild(0)->transform());
    emoji.transform().SetLocalPosition({0, 2.0f, 0});
    auto& sprite = emoji.AddComponent<SpriteRenderer>();
    sprite.sprite = "smile";
    sprite.size = {0.7f, 0.7f};

    auto& guide = GameObject::Create("GuideLine");
    auto& line = guide.AddComponent<LineRenderer>();
    // Eleven points along a straight line, lifted by half a sine wave: the ends stay at 0.3 and
    // the middle reaches 2.3.
    for (int i = 0; i <= 10; ++i) {
        const float t = i / 10.0f;
        line.points.push_back(glm::mix(glm::vec3(-2, 0.3f, -3), glm::vec3(2, 0.3f, -3), t) +
                              glm::vec3(0, std::sin(t * glm::pi<float>()) * 2, 0));
    }
    line.startWidth = line.endWidth = 0.12f;
    line.startColor = {1, 1, 1, 0.9f};
    line.endColor = {1, 0.9f, 0.4f, 0.9f};

    auto& floating = GameObject::Create("FloatingText");
    floating.transform().SetPosition({-3.2f, 2.6f, -1});
    auto& money = floating.AddComponent<TextMesh>();
    money.text = "+$25";
    money.fontStyle = FontStyle::Bold;
    money.color = {1.0f, 0.92f, 0.3f, 1};
    money.outline = true;
    money.characterSize = 0.7f;

    DemoUI();
}

void LoadDemoScene(World& world) {
    // Done before the scene is loaded, because its materials and sprites refer to textures by
    // name.
    RegisterGameTextures();
    // The check lets this be called again on the same world without registering the scene twice.
    if (!world.HasScene("Demo")) world.RegisterScene("Demo", [](Scene& scene) { BuildDemoScene(scene); });
    world.LoadScene("Demo");
}

}  // namespace testing_support
