// Cart and rail templates: the components with their data, and the visible parts the renderer draws.
#include "scenes/game_templates.h"

#include "core/ui_manager.h"
#include "feedback/screen_anchor.h"
#include "feedback/sound_clips.h"
#include "offers/spinner_btn.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/mesh_builder.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/spline_path.h"
#include "platform/ui.h"
#include "scenes/crew.h"
#include "scenes/mesh_detail.h"
#include "scenes/rail_framing.h"
#include "scenes/scenery.h"
#include "train/cart.h"
#include "train/flag_rewarded.h"
#include "train/particle_holder.h"
#include "train/rail.h"
#include "train/rail_flag.h"
#include "train/rocket.h"
#include "train/specail_flag.h"
#include "train/stickman.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;

// How far each end's coupling reaches; two of them bridge the gap between neighbouring carts.
constexpr float kCouplerLength = 0.08f;

// Meshes are shared by every copy of a template; each is built once per shape. Untextured ones share
// their corners between faces, which leaves the vertex stage a third to half of the corners.
engine::MeshPtr Shared(const std::string& key, const std::function<engine::Mesh()>& make,
                       bool textured = false) {
    static std::map<std::string, engine::MeshPtr> cache;
    auto& slot = cache[key];
    if (!slot) slot = std::make_shared<engine::Mesh>(textured ? make() : MeshBuilder::Welded(make()));
    return slot;
}

engine::MaterialPtr Paint(const Color& color, bool unlit = false) {
    auto m = std::make_shared<engine::MaterialPtr::element_type>();
    m->color = color;
    m->unlit = unlit;
    return m;
}

GameObject& Child(GameObject& parent, const std::string& name, const glm::vec3& position = glm::vec3(0)) {
    GameObject& child = GameObject::Create(name, &parent.transform());
    child.transform().SetLocalPosition(position);
    return child;
}

GameObject& Part(GameObject& parent, const std::string& name, engine::MeshPtr mesh, const Color& color,
                 const glm::vec3& position = glm::vec3(0)) {
    GameObject& part = Child(parent, name, position);
    part.AddComponent<engine::MeshFilter>().sharedMesh = std::move(mesh);
    part.AddComponent<engine::MeshRenderer>().SetMaterial(Paint(color));
    return part;
}

// A part whose round mesh comes finer or coarser for the view; `make(level)` builds each, 0 the finest.
GameObject& RoundPart(MeshDetail& detail, GameObject& parent, const std::string& name, const std::string& key,
                      const std::function<engine::Mesh(int)>& make, const Color& color,
                      const glm::vec3& position = glm::vec3(0)) {
    MeshDetail::Meshes meshes;
    for (int level = 0; level < MeshDetail::kLevels; ++level)
        meshes[static_cast<std::size_t>(level)] =
            Shared(key + "/" + std::to_string(level), [&] { return make(level); });
    GameObject& part = Part(parent, name, meshes[0], color, position);
    detail.Add(*part.GetComponent<engine::MeshFilter>(), meshes);
    return part;
}

// Adds `part` to `into` in one colour, placed at `at` (turned by `turn` first): parts merged this way draw
// as one.
void AddPainted(engine::Mesh& into, engine::Mesh part, const Color& color, const glm::vec3& at = glm::vec3(0),
                const glm::mat4& turn = glm::mat4(1)) {
    part.colors.assign(part.vertices.size(), color);
    into.Append(part, glm::translate(glm::mat4(1), at) * turn);
}

// Of a round part's segment counts, the one for this detail level.
int Segments(int level, int fine, int coarse, int tiny) {
    return level == 0 ? fine : level == 1 ? coarse : tiny;
}

// Carts, gates and flags only turn about the vertical and are seen from above: nothing sees their
// undersides.
engine::Mesh Upright(const engine::Mesh& mesh) {
    return MeshBuilder::WithoutUndersides(mesh);
}

Color Shade(const Color& c, float factor) {
    return Color(glm::vec3(c) * factor, c.w);
}

// Passengers sway while resting and raise their arms while "screem" is on.
std::shared_ptr<const engine::AnimatorController> PassengerController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "Idle";
        idle->length = 1.6f;
        idle->Add("body", engine::TrackProperty::LocalEulerAngles,
                  {{0, glm::vec3(0, 0, -4)}, {0.8f, glm::vec3(0, 0, 4)}, {1.6f, glm::vec3(0, 0, -4)}});
        auto cheer = std::make_shared<engine::AnimationClip>();
        cheer->name = "Cheer";
        cheer->length = 0.5f;
        cheer->Add(
            "body", engine::TrackProperty::LocalPosition,
            {{0, glm::vec3(0, 0.35f, 0)}, {0.25f, glm::vec3(0, 0.5f, 0)}, {0.5f, glm::vec3(0, 0.35f, 0)}});
        cheer->Add("body/leftArm", engine::TrackProperty::LocalEulerAngles,
                   {{0, glm::vec3(0, 0, 150)}, {0.25f, glm::vec3(0, 0, 120)}, {0.5f, glm::vec3(0, 0, 150)}});
        cheer->Add(
            "body/rightArm", engine::TrackProperty::LocalEulerAngles,
            {{0, glm::vec3(0, 0, -150)}, {0.25f, glm::vec3(0, 0, -120)}, {0.5f, glm::vec3(0, 0, -150)}});
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"Idle", idle, 1}, {"Cheer", cheer, 1}};
        c->bools["screem"] = false;
        c->transitions = {{"Idle", "Cheer", {{"screem", true}}, 0.15f},
                          {"Cheer", "Idle", {{"screem", false}}, 0.25f}};
        return c;
    }();
    return controller;
}

// A cart's passengers sit along its length, the axis their sway and their arms turn about, so one
// animated crew turns each figure and arm about its own seat: three objects and draws a cart, not three
// a passenger, and one while the arms rest. `seats` are their places along the cart.
engine::Animator& BuildCrew(GameObject& crewObject, const std::vector<float>& seats, const Color& shirt,
                            const std::string& key, MeshDetail& detail) {
    GameObject& body = Child(crewObject, "body", glm::vec3(0, 0.35f, 0));
    auto figures = [shirt, seats](int level) {
        const engine::Mesh torso =
            MeshBuilder::Capsule(0.12f, 0.45f, Segments(level, 8, 6, 4), Segments(level, 2, 1, 1));
        const engine::Mesh head =
            MeshBuilder::Sphere(0.12f, Segments(level, 10, 7, 4), Segments(level, 6, 4, 2));
        engine::Mesh m;
        for (float z : seats) {
            AddPainted(m, torso, shirt, glm::vec3(0, 0, z));
            AddPainted(m, head, Color(0.98f, 0.85f, 0.7f, 1), glm::vec3(0, 0.33f, z));
        }
        m.name = "Passenger";
        return m;
    };
    // A tiny arm is under a pixel across: a three-sided prism draws it with 8 triangles where the capsule
    // took 12.
    auto arms = [seats](int level) {
        const engine::Mesh arm = level == 2 ? MeshBuilder::Cylinder(0.04f, 0.3f, 3)
                                            : MeshBuilder::Capsule(0.04f, 0.3f, Segments(level, 6, 4, 3),
                                                                   Segments(level, 2, 1, 1));
        engine::Mesh m;
        for (float z : seats) m.Append(arm, glm::translate(glm::mat4(1), glm::vec3(0, 0, z)));
        m.name = "Arms";
        return m;
    };
    const glm::vec3 leftAt(-0.16f, 0.1f, 0), rightAt(0.16f, 0.1f, 0);
    auto& crew = crewObject.AddComponent<Crew>();
    for (int level = 0; level < MeshDetail::kLevels; ++level) {
        const auto l = static_cast<std::size_t>(level);
        const std::string suffix = key + "/" + std::to_string(level);
        crew.bare[l] = Shared("figure" + suffix, [&] { return figures(level); });
        crew.withArms[l] = Shared("figureWithArms" + suffix, [&] {
            engine::Mesh m = figures(level);
            const engine::Mesh both = arms(level);
            AddPainted(m, both, shirt, leftAt);
            AddPainted(m, both, shirt, rightAt);
            return m;
        });
    }
    // Torsos and heads sway as one, so they are one mesh.
    crew.figure = Part(body, "figure", crew.bare[0], Color(1)).GetComponent<engine::MeshFilter>();
    crew.leftArm = RoundPart(detail, body, "leftArm", "arms" + key, arms, shirt, leftAt)
                       .GetComponent<engine::MeshRenderer>();
    crew.rightArm = RoundPart(detail, body, "rightArm", "arms" + key, arms, shirt, rightAt)
                        .GetComponent<engine::MeshRenderer>();
    crew.detail = &detail;
    auto& animator = crewObject.AddComponent<engine::Animator>();
    animator.controller = PassengerController();
    return animator;
}

void SeatPassenger(GameObject& seat, Stickman& stickman, engine::Animator& crew) {
    stickman.RoleAnimator = &crew;
    GameObject& emoji = Child(seat, "emoji", glm::vec3(0, 1.2f, 0));
    auto& sprite = emoji.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = "smile";
    sprite.color = Color(1, 0.85f, 0.2f, 1);
    sprite.size = glm::vec2(0.35f);
    emoji.SetActive(false);
    stickman.EmojiGO = &emoji;
}

void BuildCart(GameObject& root, const CartData& data, const std::shared_ptr<const CartMoney>& money) {
    auto& cart = root.AddComponent<Cart>();
    cart.followDistance = data.followDistance;
    cart.pathOffSet = data.pathOffSet;
    cart.endPathOffSet = data.endPathOffSet;
    cart.distanceTravelled = data.distanceTravelled;
    cart.cartLevel = data.level;
    cart.cartMoney = money;
    cart.rocketScale = data.rocketScale;
    auto& detail = root.AddComponent<MeshDetail>();

    // A small volume: neighbouring carts never touch, so only flags produce contacts.
    auto& volume = root.AddComponent<engine::SphereCollider>();
    volume.center = glm::vec3(0, 0.4f, 0);
    volume.radius = 0.3f;

    // Each level grows a little and gains a detail, so the top level reads without a label. Neighbours ride
    // the sum of their follow distances apart, so a body that long less a coupling closes the gaps and
    // the carts read as one train.
    const float grow = 1.0f + 0.05f * static_cast<float>(data.level);
    const float length = std::max(0.6f, 2 * data.followDistance - 2 * kCouplerLength);
    const glm::vec3 size(0.95f + 0.02f * static_cast<float>(data.level), 0.5f * grow, length);
    // The wheels stand on the rails' tops and the body rests on them, so they show beneath it.
    const engine::TrackOptions track;
    const float railTop = track.bedHeight + track.sleeperHeight * 0.75f + track.railHeight;
    constexpr float kWheel = 0.16f, kRounding = 0.12f;
    const float bodyBottom = railTop + kWheel * 0.75f;
    // The body with everything fixed to it, the wheels and couplings too, is one mesh coloured per vertex:
    // one object and draw where each part took its own.
    const Color color = data.color;
    const int cartLevel = data.level;
    // On the rails, or at the body's sides where a wider body would hide them.
    const float onTheRails = std::max(track.gauge / 2, size.x / 2 - 0.03f);
    // The wheels and couplings, placed about the body's centre at `at`.
    auto addChassis = [size, railTop, bodyBottom, onTheRails](engine::Mesh& m, int level,
                                                              const glm::vec3& at) {
        // A tiny wheel is a few pixels, most of it under the body: a square set on its corner, without the
        // cap facing in, which the body hides from a camera above (and which faces away from it on the
        // near side).
        engine::Mesh wheel;
        wheel.Append(MeshBuilder::Cylinder(kWheel, 0.1f, Segments(level, 12, 8, 4)),
                     glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 0, 1)));
        for (float x : {-1.0f, 1.0f}) {
            const engine::Mesh side =
                level == 2 ? MeshBuilder::WithoutFacesToward(wheel, glm::vec3(-x, 0, 0)) : wheel;
            for (float z : {-1.0f, 1.0f})
                AddPainted(m, side, Color(0.18f, 0.18f, 0.2f, 1),
                           glm::vec3(x * onTheRails, railTop + kWheel, z * size.z * 0.32f) - at);
        }
        // The front hook is slimmer than the rear socket, so where the two overlap no faces share a plane.
        const Color coupling(0.22f, 0.22f, 0.26f, 1);
        AddPainted(m, Upright(MeshBuilder::Box(glm::vec3(0.12f, 0.06f, kCouplerLength + 0.02f))), coupling,
                   glm::vec3(0, bodyBottom + 0.06f, (size.z + kCouplerLength) / 2) - at);
        AddPainted(m, Upright(MeshBuilder::Box(glm::vec3(0.18f, 0.1f, kCouplerLength + 0.02f))), coupling,
                   glm::vec3(0, bodyBottom + 0.06f, -(size.z + kCouplerLength) / 2) - at);
    };
    const glm::vec3 bodyAt(0, bodyBottom + size.y / 2, 0);
    auto bodyMesh = [size, color, cartLevel, addChassis, bodyAt](int level) {
        engine::Mesh m;
        // The tiny body's cuts pass where the rounding is at 45 degrees.
        AddPainted(m,
                   Upright(level < 2 ? MeshBuilder::RoundedBox(size, kRounding, level == 0 ? 2 : 1)
                                     : MeshBuilder::ChamferedBox(size, kRounding * (2 - std::sqrt(2.0f)))),
                   color);
        if (cartLevel >= 1) {
            // The stripe stands a hundredth out of the body's sides; on a tiny cart that is a twentieth of a
            // pixel, so only its sides are built.
            engine::Mesh stripe = Upright(MeshBuilder::Box(glm::vec3(size.x + 0.02f, 0.08f, size.z * 0.8f)));
            if (level == 2)
                for (const glm::vec3& hidden : {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
                    stripe = MeshBuilder::WithoutFacesToward(stripe, hidden);
            AddPainted(m, stripe, Color(1));
        }
        if (cartLevel >= 3) {
            AddPainted(m, Upright(MeshBuilder::Box(glm::vec3(size.x * 0.9f, 0.06f, size.z * 0.5f))),
                       Shade(color, 0.7f), glm::vec3(0, size.y / 2 + 0.45f, -size.z * 0.2f));
            // Corner posts carry the roof, so it reads as a canopy and not as a loose board; their tops end
            // inside it.
            const engine::Mesh post = MeshBuilder::WithoutFacesToward(
                Upright(MeshBuilder::Box(glm::vec3(0.05f, 0.46f, 0.05f))), glm::vec3(0, 1, 0));
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    AddPainted(m, post, Shade(color, 0.55f),
                               glm::vec3(x * size.x * 0.42f, size.y / 2 + 0.22f,
                                         -size.z * 0.2f + z * size.z * 0.22f));
        }
        if (cartLevel >= 6) {
            const engine::Mesh fin = Upright(MeshBuilder::Box(glm::vec3(0.04f, 0.25f, 0.3f)));
            for (float x : {-1.0f, 1.0f})
                AddPainted(m, fin, Shade(color, 0.6f),
                           glm::vec3(x * size.x / 2, size.y / 2, -size.z * 0.35f));
        }
        if (cartLevel >= 4)
            AddPainted(m, MeshBuilder::Sphere(0.08f, Segments(level, 8, 6, 4), Segments(level, 6, 4, 2)),
                       Color(1, 0.95f, 0.6f, 1), glm::vec3(0, 0, size.z / 2 + 0.04f));
        addChassis(m, level, bodyAt);
        m.name = "Cart body";
        return m;
    };
    GameObject& body =
        RoundPart(detail, root, "body", "cartBody" + std::to_string(data.level), bodyMesh, Color(1), bodyAt);
    body.GetComponent<engine::MeshRenderer>()->shadowRadius = 0.6f * std::max(size.x, size.z);
    body.GetComponent<engine::MeshRenderer>()->castShadow = true;

    GameObject& passengers = Child(root, "passengers", glm::vec3(0, bodyBottom + size.y, 0));
    std::vector<float> seats;
    for (int i = 0; i < data.passengers; ++i)
        seats.push_back(data.passengers == 1
                            ? 0.0f
                            : (static_cast<float>(i) / (data.passengers - 1) - 0.5f) * size.z * 0.6f);
    if (!seats.empty()) {
        engine::Animator& crew = BuildCrew(Child(passengers, "crew", glm::vec3(0, -0.3f, 0)), seats,
                                           Shade(data.color, 1.15f), std::to_string(data.level), detail);
        for (size_t i = 0; i < seats.size(); ++i) {
            GameObject& seat =
                Child(passengers, "passenger" + std::to_string(i), glm::vec3(0, -0.3f, seats[i]));
            auto& stickman = seat.AddComponent<Stickman>();
            SeatPassenger(seat, stickman, crew);
            cart.stickmans.emplace_back(&stickman);
        }
    }

    GameObject& particles = Child(root, "particles");
    auto& holder = particles.AddComponent<ParticleHolder>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& fx = Child(particles, side < 0 ? "left" : "right",
                               glm::vec3(side * size.x * 0.6f, 0.15f, -size.z / 2));
        auto& ps = fx.AddComponent<engine::ParticleSystem>();
        ps.main.startLifetime = engine::MinMax(0.3f, 0.6f);
        ps.main.startSpeed = engine::MinMax(0.3f, 0.8f);
        ps.main.startSize = engine::MinMax(0.06f, 0.12f);
        ps.main.startColorMin = Color(1, 1, 1, 0.8f);
        ps.main.startColorMax = Shade(data.color, 1.3f);
        ps.main.maxParticles = 24;
        ps.emission.rateOverTime = 12;
        ps.shape.angle = 20;
        fx.transform().SetLocalEulerAngles(glm::vec3(-90, 0, 0));
        (side < 0 ? holder.left : holder.right) = &ps;
    }
    cart.particleHolder = &holder;
}

// The gate's trigger: spans the track so that every cart passes through it.
engine::BoxCollider& FlagVolume(GameObject& gate, float width) {
    GameObject& trigger = Child(gate, "trigger", glm::vec3(0, 0.8f, 0));
    trigger.tag = "Flag";
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.size = glm::vec3(width, 1.6f, 0.3f);
    return box;
}

engine::MaterialPtr Textured(const Color& color, const std::string& texture,
                             glm::vec2 offset = glm::vec2(0)) {
    engine::MaterialPtr m = Paint(color);
    m->mainTexture = texture;
    m->mainTextureOffset = offset;
    return m;
}

void BuildGate(GameObject& gate, const Color& trackColor) {
    auto& flag = gate.AddComponent<Orvix::RailFlag>();
    Part(gate, "arch", Shared("arch", [] { return MeshBuilder::Arch(2.2f, 2.0f, 0.22f, 0.3f, 10); }),
         Color(0.95f, 0.95f, 0.92f, 1));
    auto door = Shared(
        "door", [] { return Upright(MeshBuilder::Box(glm::vec3(0.5f, 1.3f, 0.06f))); }, true);
    // The doors rest on the darker half of their texture; the scroll runs along its lit half.
    const glm::vec2 resting(0, 0.5f);
    GameObject& left = Part(gate, "leftDoor", door, Shade(trackColor, 1.3f), glm::vec3(-0.85f, 0.65f, 0));
    GameObject& right = Part(gate, "rightDoor", door, Shade(trackColor, 1.3f), glm::vec3(0.85f, 0.65f, 0));
    for (GameObject* d : {&left, &right})
        d->GetComponent<engine::MeshRenderer>()->SetMaterial(
            Textured(Shade(trackColor, 1.3f), "door", resting));
    GameObject& lights =
        Part(gate, "lights",
             Shared(
                 "lights", [] { return Upright(MeshBuilder::Box(glm::vec3(2.2f, 0.12f, 0.34f))); }, true),
             Color(1, 0.9f, 0.4f, 1), glm::vec3(0, 2.15f, 0));
    auto lightsMaterial = Textured(Color(1, 0.9f, 0.4f, 1), "lights", resting);
    lightsMaterial->mainTextureScale = {3, 1};
    lightsMaterial->emissionColor = Color(0.4f, 0.35f, 0.1f, 1);
    lights.GetComponent<engine::MeshRenderer>()->SetMaterial(lightsMaterial);
    flag.leftDoor = &left;
    flag.rightDoor = &right;
    flag.leftDoorRenderer = left.GetComponent<engine::MeshRenderer>();
    flag.rightDoorRenderer = right.GetComponent<engine::MeshRenderer>();
    flag.lights = lights.GetComponent<engine::MeshRenderer>();
    flag.endColorOffsetvalue = 1;
    flag.colorLerpTime = 0.6f;
    flag._stopTimerDuration = 1.2f;
    flag.endTurnSpeed = 0;
    FlagVolume(gate, 2.0f);
}

void BuildSpecialGate(GameObject& gate, const FlagData& data) {
    auto& flag = gate.AddComponent<SpecailFlag>();
    flag.FlagType = data.gateType;
    flag.FlagID = data.specialId;
    const bool shark = data.gateType == SpecailFlagType::Shark;
    const Color color = shark ? Color(0.25f, 0.5f, 0.85f, 1) : Color(0.85f, 0.22f, 0.2f, 1);
    GameObject& body = Child(gate, "body");
    GameObject& arch =
        Part(body, "arch", Shared("bigArch", [] { return MeshBuilder::Arch(2.6f, 2.6f, 0.32f, 0.5f, 12); }),
             color);
    flag._normaleMat = Paint(color);
    flag._normaleMat->emissionColor = Shade(color, 0.25f);
    flag._lockMat = Paint(Color(0.6f, 0.6f, 0.62f, 0.35f));
    flag._meshRenderer = arch.GetComponent<engine::MeshRenderer>();
    if (shark) {
        Part(body, "fin", Shared("sharkFin", [] { return MeshBuilder::Cone(0.35f, 0.9f, 4); }),
             Shade(color, 0.8f), glm::vec3(0, 3.3f, 0));
        auto tooth = Shared("sharkTooth", [] { return MeshBuilder::Cone(0.1f, 0.3f, 4); });
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(30.0f + 30.0f * static_cast<float>(i));
            GameObject& t = Part(body, "tooth" + std::to_string(i), tooth, Color(1, 1, 1, 1),
                                 glm::vec3(std::cos(a) * 1.3f, 1.3f + std::sin(a) * 1.3f, 0.2f));
            t.transform().SetLocalEulerAngles(glm::vec3(0, 0, glm::degrees(a) + 90));
        }
    } else {
        for (float x : {-1.0f, 1.0f})
            Part(body, x < 0 ? "leftHorn" : "rightHorn",
                 Shared("dragonHorn", [] { return MeshBuilder::Cone(0.15f, 0.7f, 6); }),
                 Color(1, 0.8f, 0.3f, 1), glm::vec3(x * 0.9f, 3.1f, 0));
        auto spike = Shared("dragonSpike", [] { return MeshBuilder::Cone(0.12f, 0.35f, 4); });
        for (int i = 0; i < 3; ++i)
            Part(body, "spike" + std::to_string(i), spike, Color(1, 0.55f, 0.2f, 1),
                 glm::vec3(0, 3.0f, -0.2f + 0.2f * static_cast<float>(i)));
    }
    GameObject& fx = Child(body, "particle", glm::vec3(0, 2.8f, 0));
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.duration = 1;
    ps.main.startSpeed = engine::MinMax(3, 6);
    ps.main.startLifetime = engine::MinMax(0.8f, 1.4f);
    ps.main.startSize = engine::MinMax(0.12f, 0.25f);
    ps.main.gravityModifier = 0.4f;
    ps.main.startColorMin = color;
    ps.main.startColorMax = Color(1, 1, 1, 1);
    ps.emission.rateOverTime = 0;
    ps.emission.bursts.push_back({0, 40});
    ps.shape.angle = 50;
    ps.sprite = "star";
    flag._particle = &ps;
    flag._body = &body;
    flag._flagCollider = &FlagVolume(gate, 2.4f);
}

void BuildFlagModel(GameObject& model, const Color& cloth, bool golden) {
    const Color pole = golden ? Color(1, 0.82f, 0.3f, 1) : Color(0.85f, 0.85f, 0.85f, 1);
    Part(model, "pole", Shared("pole", [] { return Upright(MeshBuilder::Cylinder(0.05f, 2.2f, 8)); }), pole,
         glm::vec3(0, 1.1f, 0));
    Part(model, "cloth",
         Shared("cloth", [] { return Upright(MeshBuilder::Box(glm::vec3(0.04f, 0.5f, 0.8f))); }), cloth,
         glm::vec3(0, 1.9f, 0.42f));
    if (golden)
        Part(model, "knob", Shared("flagKnob", [] { return MeshBuilder::Sphere(0.12f, 10, 6); }), pole,
             glm::vec3(0, 2.25f, 0));
}

engine::Image& UIImage(GameObject& o, glm::vec2 size, const char* sprite, const Color& color) {
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// The flag's video button lives on the game screen, held over the flag by its anchor, under every panel and
// bar, so a tap on it is a tap on the interface and never a speed tap.
engine::Button* BuildFlagButton(GameObject& post, GameObject& body) {
    // The screen of the post's own world and loaded scenes, never a cached one from elsewhere.
    auto* hub = post.transform().world().FindFirstObjectOfType<Orvix::UI::UIManager>();
    engine::Canvas* canvas = hub ? hub->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return nullptr;
    GameObject& button = GameObject::Create("FlagButton", &canvas->transform());
    button.transform().SetSiblingIndex(0);
    UIImage(button, {128, 128}, "circle", engine::ParseHexColor("#FFC928")).raycastTarget = true;
    GameObject& ring = GameObject::Create("Ring", &button.transform());
    UIImage(ring, {128, 128}, "ring", engine::ParseHexColor("#3A2A00"));
    GameObject& icon = GameObject::Create("VideoIcon", &button.transform());
    UIImage(icon, {64, 64}, "video", engine::ParseHexColor("#3A2A00"));
    GameObject& spinner = GameObject::Create("Spinner", &button.transform());
    UIImage(spinner, {64, 64}, "spinner", Color(1));
    auto& clickable = button.AddComponent<engine::Button>();
    auto& gate = spinner.AddComponent<Orvix::Utilities::SpinnerBtn>();
    gate.targetBtn = &clickable;
    gate.adsIcon = &icon;
    auto& anchor = button.AddComponent<ScreenAnchor>();
    anchor.target = &post.transform();
    anchor.worldOffset = glm::vec3(0, 3.0f, 0);
    anchor.scaleFrom = &body.transform();
    button.transform().SetLocalScale(glm::vec3(0));
    return &clickable;
}

void BuildRewardedFlag(GameObject& post, const FlagData& data, Rail& rail) {
    auto& flag = post.AddComponent<FlagRewarded>();
    flag.flagID = data.rewardedId;
    GameObject& body = Child(post, "body");
    // Grown in by the rail once it has settled.
    body.transform().SetLocalScale(glm::vec3(0));
    GameObject& before = Child(body, "locked");
    BuildFlagModel(before, Color(0.55f, 0.58f, 0.62f, 1), false);
    GameObject& after = Child(body, "unlocked");
    BuildFlagModel(after, Color(0.2f, 0.75f, 0.4f, 1), true);
    after.SetActive(false);
    flag.beforeRewardedModel = &before;
    flag.afterRewardedModel = &after;
    flag.body = &body;
    flag.rewardedButton = BuildFlagButton(post, body);
    if (engine::Button* button = flag.rewardedButton.get())
        flag.spinnerBtn = button->gameObject().GetComponentInChildren<Orvix::Utilities::SpinnerBtn>(true);
    rail.rewardedFlags.emplace_back(&flag);
}

void BuildRail(GameObject& root, const RailData& data, int railIndex) {
    auto& rail = root.AddComponent<Rail>();
    rail.properties = data.properties;
    rail.distanceTravelled = data.distanceTravelled;

    GameObject& pathObject = Child(root, "path");
    auto& path = pathObject.AddComponent<engine::SplinePath>();
    path.SetControlPoints(data.points);
    rail.path = &path;

    // The track follows the sampled curve, not the control polygon, so carts ride on the rails drawn.
    std::vector<glm::vec3> curve;
    const int samples = std::max(64, static_cast<int>(data.pathLength / 0.5));
    for (int i = 0; i < samples; ++i)
        curve.push_back(path.GetLocalPointAtDistance(path.lengthAsDouble() * i / samples));
    GameObject& meshHolder = Child(root, "meshHolder");
    engine::TrackOptions track;
    // Larger loops are seen from further away: thicker rails and sleepers, spaced wider, keep them from
    // thinning into flickering hairlines, and larger props keep the scenery from turning to specks. The
    // gauge stays, since the carts' wheels ride on it.
    glm::vec2 lo(curve.front().x, curve.front().z), hi = lo;
    for (const glm::vec3& p : curve) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    const float detail = std::clamp(std::sqrt(std::max(hi.x - lo.x, hi.y - lo.y) / 14.0f), 1.0f, 1.6f);
    track.railWidth *= detail;
    track.sleeperWidth *= detail;
    track.sleeperSpacing *= detail;
    // A pixel there spans as much more ground, and the sampled curve is off the true one by about as much.
    track.straightness *= detail * detail;
    track.sleeperColor = data.trackColor;
    track.bedColor = Color(0.74f, 0.7f, 0.6f, 1);
    auto trackMesh = std::make_shared<engine::Mesh>(MeshBuilder::Welded(MeshBuilder::Track(curve, track)));
    Part(meshHolder, "track", trackMesh, Color(1, 1, 1, 1)).GetComponent<engine::MeshRenderer>()->castShadow =
        false;
    rail.meshHolder = &meshHolder;

    GameObject& cam = Child(root, "camPos", data.cameraPosition);
    cam.transform().LookAt(data.cameraLookAt);
    rail.camPos = &cam.transform();
    // The data sets the view's angle; the distance and offset follow the screen.
    root.AddComponent<RailFraming>();

    GameObject& flags = Child(root, "flags");
    int n = 0;
    for (const FlagData& f : data.flags) {
        GameObject& flag = Child(flags, "flag" + std::to_string(n++));
        glm::vec3 at = path.GetLocalPointAtDistance(f.distance);
        const glm::vec3 forward = glm::normalize(path.GetLocalDirectionAtDistance(f.distance));
        if (f.kind == FlagKind::Rewarded)
            at += glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward)) * f.side;
        flag.transform().SetLocalPosition(at);
        flag.transform().SetLocalRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
        switch (f.kind) {
            case FlagKind::Gate:
                BuildGate(flag, data.trackColor);
                break;
            case FlagKind::Special:
                BuildSpecialGate(flag, f);
                break;
            case FlagKind::Rewarded:
                BuildRewardedFlag(flag, f, rail);
                break;
        }
    }

    // Under the mesh holder, so the scenery shrinks away with the track on a size-up.
    std::vector<glm::vec3> keepClear;
    for (const FlagData& f : data.flags) keepClear.push_back(path.GetLocalPointAtDistance(f.distance));
    BuildScenery(Child(meshHolder, "scenery"),
                 PlaceScenery(curve, railIndex, data.scenery, keepClear, 2.2f, detail), data.scenery);

    GameObject& confetti = Child(root, "confetti");
    int c = 0;
    for (const ConfettiData& burst : data.confetti) {
        GameObject& fx = Child(confetti, "burst" + std::to_string(c++), burst.position);
        auto& ps = fx.AddComponent<engine::ParticleSystem>();
        ps.main.playOnAwake = false;
        ps.main.loop = false;
        ps.main.duration = 1.5f;
        ps.main.startSpeed = engine::MinMax(4, 8);
        ps.main.startLifetime = engine::MinMax(1.2f, 2.0f);
        ps.main.gravityModifier = 0.5f;
        ps.main.startColorMin = burst.color;
        ps.main.startColorMax = Color(1, 1, 1, 1);
        ps.emission.rateOverTime = 0;
        ps.emission.bursts.push_back({0, 60});
        ps.shape.angle = 35;
        rail._loadParticles.emplace_back(&ps);
    }
}

}  // namespace

// The rocket wraps the train: a nose cone ahead of the head cart and an engine with fins and exhaust behind
// the tail. Both parts face +Z, the way the path turns them.
void BuildRocket(GameObject& root) {
    auto& rocket = root.AddComponent<Rocket>();
    const Color hull(0.94f, 0.94f, 0.96f, 1);
    const Color red(0.9f, 0.22f, 0.2f, 1);
    const Color steel(0.35f, 0.38f, 0.45f, 1);

    GameObject& front = Child(root, "frontPart");
    GameObject& nose = Child(front, "nose", glm::vec3(0, 0.48f, 0.3f));
    nose.transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
    Part(nose, "cone", Shared("rocketNose", [] { return MeshBuilder::Cone(0.5f, 1.0f, 16); }), red);
    Part(nose, "collar", Shared("rocketCollar", [] { return MeshBuilder::Cylinder(0.52f, 0.16f, 16); }), hull,
         glm::vec3(0, -0.55f, 0));
    Part(front, "window", Shared("rocketWindow", [] { return MeshBuilder::Sphere(0.13f, 10, 6); }),
         Color(0.45f, 0.8f, 1, 1), glm::vec3(0, 0.8f, 0.15f));
    front.transform().SetLocalScale(glm::vec3(0));

    GameObject& back = Child(root, "backPart");
    GameObject& motor = Child(back, "engine", glm::vec3(0, 0.48f, -0.1f));
    motor.transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
    Part(motor, "hull", Shared("rocketTail", [] { return MeshBuilder::Cylinder(0.48f, 0.55f, 16); }), hull);
    Part(motor, "band", Shared("rocketBand", [] { return MeshBuilder::Cylinder(0.5f, 0.12f, 16); }), red,
         glm::vec3(0, 0.12f, 0));
    // Narrow end at the hull, wide end facing back.
    Part(motor, "nozzle", Shared("rocketNozzle", [] { return MeshBuilder::Cone(0.36f, 0.4f, 14); }), steel,
         glm::vec3(0, -0.42f, 0));
    auto fin = Shared("rocketFin", [] { return MeshBuilder::Box(glm::vec3(0.06f, 0.55f, 0.45f)); });
    for (int i = 0; i < 3; ++i) {
        GameObject& pivot = Child(back, "fin" + std::to_string(i), glm::vec3(0, 0.48f, -0.2f));
        pivot.transform().SetLocalEulerAngles(glm::vec3(0, 0, 120.0f * static_cast<float>(i)));
        Part(pivot, "blade", fin, red, glm::vec3(0, 0.68f, 0));
    }
    GameObject& exhaust = Child(back, "exhaust", glm::vec3(0, 0.48f, -0.75f));
    exhaust.transform().SetLocalEulerAngles(glm::vec3(-90, 0, 0));
    auto& ps = exhaust.AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.startLifetime = engine::MinMax(0.25f, 0.5f);
    ps.main.startSpeed = engine::MinMax(2, 4);
    ps.main.startSize = engine::MinMax(0.18f, 0.32f);
    ps.main.endSizeFactor = 0.3f;
    ps.main.startColorMin = Color(1, 0.45f, 0.1f, 1);
    ps.main.startColorMax = Color(1, 0.9f, 0.3f, 1);
    ps.main.maxParticles = 80;
    ps.emission.rateOverTime = 60;
    ps.shape.angle = 12;
    ps.sprite = "soft";
    back.transform().SetLocalScale(glm::vec3(0));

    auto& sound = root.AddComponent<engine::AudioSource>();
    sound.clip = SoundClips::Get("rocket");
    sound.loop = true;
    sound.playOnAwake = false;  // the rocket starts it when the sound option allows

    rocket.frontPart = &front;
    rocket.backPart = &back;
    rocket.ps = &ps;
    rocket.audioSource = &sound;
}

engine::Template MakeCartTemplate(const CartData& cart) {
    auto money = std::make_shared<const CartMoney>(CartMoney{cart.money});
    return {"Cart Lv" + std::to_string(cart.level),
            [cart, money](GameObject& root) { BuildCart(root, cart, money); }};
}

engine::Template MakeRocketTemplate() {
    return {"Rocket", [](GameObject& root) { BuildRocket(root); }};
}

engine::Template MakeRailTemplate(const RailData& rail, int railIndex) {
    auto data = std::make_shared<const RailData>(rail);
    return {"Rail " + std::to_string(railIndex) + " " + rail.name,
            [data, railIndex](GameObject& root) { BuildRail(root, *data, railIndex); }};
}
