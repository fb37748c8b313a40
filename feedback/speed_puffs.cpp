// SpeedPuffs: one particle system, moved to each puffing cart in turn.
#include "feedback/speed_puffs.h"

#include "platform/particles.h"
#include "platform/time.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

float SpeedPuffs::Fastness(float speed, float minSpeed, float maxSpeed) {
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
    ps.main.startSize = engine::MinMax(0.4f, 0.6f);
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
}

void SpeedPuffs::PuffBehind(const engine::Transform& cart, float strength) {
    engine::ParticleSystem* ps = _particles.get();
    if (!ps) return;
    const glm::vec3 back = -cart.forward();
    const glm::vec3 side = cart.right() * (_left ? -0.28f : 0.28f);
    _left = !_left;
    transform().SetPosition(cart.position() + back * 0.45f + side + glm::vec3(0, 0.2f, 0));
    // Backwards and a little up from the wheels.
    transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(back + glm::vec3(0, 0.6f, 0))));
    const float alpha = 0.35f + 0.5f * strength;
    ps->main.startColorMin = engine::Color(0.93f, 0.9f, 0.82f, alpha);
    ps->main.startColorMax = engine::Color(1, 1, 1, alpha);
    ps->Emit(1);
}

void SpeedPuffs::LateUpdate() {
    CartManager* carts = CartManager::Instance();
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    if (!carts || !rail || carts->carts.empty()) {
        _debt = 0;
        return;
    }
    const float strength =
        Strength(Fastness(carts->GetSpeed(), rail->properties.minSpeed, rail->properties.maxSpeed));
    if (!(strength > 0)) {
        _debt = 0;
        return;
    }
    _debt += puffsPerSecond * strength * engine::Time::deltaTime();
    const std::size_t puffing =
        std::min(carts->carts.size(), static_cast<std::size_t>(std::max(1, cartsThatPuff)));
    // A few per frame at most: a long stall must not come back as one cloud.
    for (int n = 0; _debt >= 1 && n < 8; ++n, _debt -= 1) {
        _next = (_next + 1) % puffing;
        if (Cart* cart = carts->carts[_next].get(); cart && cart->path)
            PuffBehind(cart->transform(), strength);
    }
    _debt = std::min(_debt, 1.0f);
}
