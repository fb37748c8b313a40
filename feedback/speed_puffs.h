// SpeedPuffs: dust kicked up behind the carts and speed lines streaming past them while the train runs
// fast, thinning out as it slows.
#pragma once

#include "platform/object.h"

#include <cstddef>

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

class SpeedPuffs : public engine::Behaviour {
public:
    float fromShare = 0.25f;    // share of the rail's speed range above resting speed where puffs begin
    float puffsPerSecond = 60;  // at top speed, over the whole train
    float linesPerSecond = 45;
    int cartsThatPuff = 10;  // the carts nearest the head; a long train would only add clutter

    // 0 at the rail's resting speed, 1 at its top speed.
    static float Fastness(float speed, float minSpeed, float maxSpeed);
    // How strongly the train puffs at a fastness: 0 below `fromShare`, rising to 1 at top speed.
    float Strength(float fastness) const;

    engine::ParticleSystem* particles() const { return _particles.get(); }
    engine::ParticleSystem* lines() const { return _lines.get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void PuffBehind(const engine::Transform& cart, float strength);
    void LineBeside(const engine::Transform& cart, float strength, const engine::Camera* camera);

    engine::Ref<engine::ParticleSystem> _particles, _lines;
    float _debt = 0, _lineDebt = 0;
    std::size_t _next = 0;
    bool _left = false, _lineLeft = false;
};
