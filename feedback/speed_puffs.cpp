// SpeedPuffs: one particle system, moved to each puffing cart in turn.
#include "feedback/speed_puffs.h"

#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/time.h"
#include "platform/world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

// Turns the train's speed into dust puffs and streaks behind the first carts in its list. Each
// drawn frame maps the speed to a strength from 0 to 1, adds fractions of a particle to two
// running debts, and spends whole units on carts visited in rotation. Neither particle system has
// an emission rate of its own: it is moved, turned and coloured for one cart and then emits a
// single particle, so that setup must come before each Emit.
float SpeedPuffs::Fastness(float speed, float minSpeed, float maxSpeed) {
    // An empty or reversed range would divide by zero or flip the sign, so it becomes a step: full
    // at or above maxSpeed while moving, otherwise none.
    if (!(maxSpeed > minSpeed)) return speed > 0 && speed >= maxSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - minSpeed) / (maxSpeed - minSpeed), 0.0f, 1.0f);
}

float SpeedPuffs::Strength(float fastness) const {
    if (fromShare >= 1) return fastness >= 1 ? 1.0f : 0.0f;
    return std::clamp((fastness - fromShare) / (1 - fromShare), 0.0f, 1.0f);
}

void SpeedPuffs::Awake() {
    auto& ps = gameObject().AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.startLifetime = engine::MinMax(0.45f, 0.75f);
    ps.main.startSpeed = engine::MinMax(0.8f, 1.8f);
    ps.main.startSize = engine::MinMax(0.45f, 0.7f);
    ps.main.endSizeFactor = 2.4f;
    ps.main.drag = 2.5f;
    ps.main.gravityModifier = -0.04f;  // warm dust drifts up a little
    ps.main.maxParticles = 120;
    ps.emission.rateOverTime = 0;
    ps.shape.shape = engine::ParticleShape::Cone;
    ps.shape.angle = 25;
    ps.shape.radius = 0.08f;
    ps.sprite = "soft";
    _particles = &ps;

    engine::GameObject& streaks = engine::GameObject::Create("SpeedLines");
    streaks.transform().SetParent(&transform(), false);
    auto& lines = streaks.AddComponent<engine::ParticleSystem>();
    lines.main.playOnAwake = false;
    lines.main.loop = false;
    lines.main.startLifetime = engine::MinMax(0.18f, 0.3f);
    lines.main.startSpeed = engine::MinMax(1.5f, 3.0f);
    lines.main.startSize = engine::MinMax(1.3f, 1.8f);
    lines.main.endSizeFactor = 1.3f;
    lines.main.maxParticles = 60;
    lines.emission.rateOverTime = 0;
    lines.shape.shape = engine::ParticleShape::Cone;
    // With no spread and no radius, each streak leaves from the exact point and along the exact
    // direction set in LineBeside.
    lines.shape.angle = 0;
    lines.shape.radius = 0;
    lines.sprite = "streak";
    _lines = &lines;
}

namespace {
// The direction of `along` from `at` as drawn on screen, in degrees from the screen's x axis.
float ScreenAngle(const engine::Camera* camera, const glm::vec3& at, const glm::vec3& along) {
    if (!camera) return 0;
    // Projects both ends of the direction and measures the angle between them, so the result
    // includes the camera's perspective at that spot.
    const glm::vec3 a = camera->WorldToScreenPoint(at), b = camera->WorldToScreenPoint(at + along);
    return glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
}
}  // namespace

void SpeedPuffs::LineBeside(const engine::Transform& cart, float strength, const engine::Camera* camera) {
    engine::ParticleSystem* ps = _lines.get();
    if (!ps) return;
    const glm::vec3 back = -cart.forward();
    const float side = _lineLeft ? -0.8f : 0.8f;
    const float height = _lineLeft ? 0.3f : 0.55f;
    _lineLeft = !_lineLeft;
    const glm::vec3 at = cart.position() + cart.right() * side + glm::vec3(0, height, 0);
    ps->transform().SetPosition(at);
    ps->transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), back));
    ps->main.startRotation = engine::MinMax(ScreenAngle(camera, at, back));
    ps->main.startColorMin = ps->main.startColorMax = engine::Color(1, 1, 1, 0.5f + 0.45f * strength);
    ps->Emit(1);
}

void SpeedPuffs::PuffBehind(const engine::Transform& cart, float strength) {
    engine::ParticleSystem* ps = _particles.get();
    if (!ps) return;
    const glm::vec3 back = -cart.forward();
    const glm::vec3 side = cart.right() * (_left ? -0.36f : 0.36f);
    _left = !_left;
    transform().SetPosition(cart.position() + back * 0.45f + side + glm::vec3(0, 0.2f, 0));
    // Backwards and a little up from the wheels.
    transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(back + glm::vec3(0, 0.6f, 0))));
    const float alpha = 0.45f + 0.5f * strength;
    ps->main.startColorMin = engine::Color(0.93f, 0.9f, 0.82f, alpha);
    ps->main.startColorMax = engine::Color(1, 1, 1, alpha);
    ps->Emit(1);
}

void SpeedPuffs::LateUpdate() {
    if (!world().drawn()) return Behaviour::LateUpdate();  // puffs and lines are only seen
    CartManager* carts = CartManager::Instance();
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    if (!carts || !rail || carts->carts.empty()) {
        _debt = _lineDebt = 0;
        return;
    }
    const float strength =
        Strength(Fastness(carts->GetSpeed(), rail->properties.minSpeed, rail->properties.maxSpeed));
    // The negated test also stops a strength that is not a number, which would otherwise stay in
    // the debts.
    if (!(strength > 0)) {
        _debt = _lineDebt = 0;
        return;
    }
    // At least 1, since the list is not empty here; the modulo below relies on that.
    const std::size_t puffing =
        std::min(carts->carts.size(), static_cast<std::size_t>(std::max(1, cartsThatPuff)));
    const float dt = engine::Time::deltaTime();
    // At 10 puffs a second, strength 0.5 and a 0.02 s frame this adds 0.1, so a puff comes about
    // every tenth frame.
    _debt += puffsPerSecond * strength * dt;
    _lineDebt += linesPerSecond * strength * dt;
    // Looked up once a frame: finding the camera walks the whole scene.
    const engine::Camera* camera = _lineDebt >= 1 ? engine::Camera::main() : nullptr;
    // A few per frame at most: a long stall must not come back as one cloud.
    for (int n = 0; (_debt >= 1 || _lineDebt >= 1) && n < 8; ++n) {
        _next = (_next + 1) % puffing;
        Cart* cart = carts->carts[_next].get();
        // A skipped cart uses up one of the eight tries but no debt, so the next cart can take the
        // particle.
        if (!cart || !cart->path) continue;
        if (_debt >= 1) {
            PuffBehind(cart->transform(), strength);
            _debt -= 1;
        }
        if (_lineDebt >= 1) {
            // Line debt only falls inside the loop, so the camera was looked up before this is
            // reached; if there is none, the angle is 0.
            LineBeside(cart->transform(), strength, camera);
            _lineDebt -= 1;
        }
    }
    // Drops the backlog the loop could not spend: a debt of 20 with eight puffs emitted leaves 12,
    // cut to 1 for the next frame.
    _debt = std::min(_debt, 1.0f);
    _lineDebt = std::min(_lineDebt, 1.0f);
}
