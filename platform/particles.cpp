// Particle effects: CPU emission and integration, so headless code can ask what an effect is doing.
#include "platform/particles.h"

#include "platform/time.h"
#include "platform/world.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Runs each effect as a small state machine plus a particle list. Play moves a system to playing
// and rewinds its cycle, and Update feeds frame time to Simulate, which first emits by burst and
// rate, then moves, ages and removes particles. Both emission routes go through Emit and SpawnOne,
// so the drawn check and the particle cap apply to each. Stopping ends emission only, and
// particles still alive keep moving until they expire or are cleared. The Current and
// ParticleWorldPosition methods derive what to show from a particle without changing it.
std::uint32_t g_seedCounter = 0x9e3779b9u;
}

// Checked at Start rather than at creation so code that builds the effect can still switch it off.
void ParticleSystem::Start() {
    // A system played and then stopped before Start stays stopped, because _playedOnce remembers
    // the earlier Play. Children are left out here, so this flag starts this system alone.
    if (main.playOnAwake && _state == State::Stopped && !_playedOnce) Play(false);
}

void ParticleSystem::Update() {
    // Unseen, a looping effect would only count its cycles, which nothing waits for.
    if (main.loop && _particles.empty() && !world().drawn()) return;
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (!ps->_seeded) {
            // Seeding happens once per system, so a randomSeed changed afterwards has no effect.
            // With a seed of 0 the shared counter steps on, wrapping harmlessly as unsigned, and
            // gives each system another value.
            ps->_rng.seed(ps->randomSeed ? ps->randomSeed : (g_seedCounter += 0x6d2b79f5u));
            ps->_seeded = true;
        }
        // Resuming keeps the cycle time, emission debt and next burst, whereas a start from
        // stopped resets them below. Neither path removes live particles.
        if (ps->_state == State::Paused) {
            ps->_state = State::Playing;
            continue;
        }
        ps->_playedOnce = true;
        if (ps->_state == State::Playing) continue;
        ps->_state = State::Playing;
        ps->_emitting = true;
        ps->_time = 0;
        ps->_emitDebt = 0;
        ps->_nextBurst = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->_state = State::Stopped;
        ps->_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->_state == State::Playing) ps->_state = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->_particles.clear();
}

float ParticleSystem::Random(const MinMax& range) {
    // A constant range draws nothing from the generator, so making a range constant shifts the
    // later random values of a seeded effect. Reversed bounds are put in order below because the
    // distribution requires min <= max.
    if (range.min == range.max) return range.min;
    std::uniform_real_distribution<float> d(std::min(range.min, range.max), std::max(range.min, range.max));
    return d(_rng);
}

void ParticleSystem::Emit(int count) {
    if (!_seeded) {
        _rng.seed(randomSeed ? randomSeed : (g_seedCounter += 0x6d2b79f5u));
        _seeded = true;
    }
    // Unseen particles are not made: play state still follows emission, and a one-shot ends with it.
    if (!world().drawn()) return;
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap new particles are dropped and old ones kept; a negative maximum counts as 0.
    if (static_cast<int>(_particles.size()) >= std::max(main.maxParticles, 0)) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float twoPi = glm::two_pi<float>();
    glm::vec3 offset(0), dir(0, 1, 0);
    switch (shape.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // A uniform height with a uniform angle spreads directions evenly over the sphere, and
            // the cube root below fills its volume evenly instead of crowding the centre.
            const float z = shape.shape == ParticleShape::Sphere ? unit(_rng) * 2 - 1 : unit(_rng);
            const float a = unit(_rng) * twoPi;
            const float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = glm::vec3(s * std::cos(a), z, s * std::sin(a));
            offset = dir * shape.radius * std::cbrt(unit(_rng));
            break;
        }
        case ParticleShape::Cone: {
            const float a = unit(_rng) * twoPi;
            // The square root spreads points evenly over the base disc. The same factor scales the
            // tilt, so with angle 25 and rr 0.5 a particle starts halfway out and leans 12.5
            // degrees.
            const float rr = std::sqrt(unit(_rng));
            offset = glm::vec3(std::cos(a), 0, std::sin(a)) * shape.radius * rr;
            const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)) * rr;
            dir = glm::vec3(std::cos(a) * std::sin(tilt), std::cos(tilt), std::sin(a) * std::sin(tilt));
            break;
        }
        case ParticleShape::Circle: {
            const float a = unit(_rng) * twoPi;
            dir = glm::vec3(std::cos(a), 0, std::sin(a));
            offset = dir * shape.radius;
            break;
        }
    }
    Particle p;
    // The floor keeps lifetime above zero, since CurrentSize and CurrentColor divide by it.
    p.lifetime = std::max(Random(main.startLifetime), 1e-3f);
    p.size = Random(main.startSize) * main.startSizeMultiplier;
    const float t = unit(_rng);
    p.color = glm::mix(main.startColorMin, main.startColorMax, t);
    p.rotation = Random(main.startRotation);
    p.angularVelocity = Random(main.angularVelocity);
    const float speed = Random(main.startSpeed);
    // World particles take the object's transform once, at birth, and don't follow it later. Local
    // ones stay in object space and are transformed when their position is asked for.
    if (main.simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(seconds > 0) || _state == State::Paused) return;
    if (!_seeded) Emit(0);
    if (_state == State::Stopped && _particles.empty()) return;  // nothing to emit or move

    if (_state == State::Playing && _emitting) {
        std::stable_sort(emission.bursts.begin(), emission.bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
        const float duration = std::max(main.duration, 1e-3f);
        float remaining = seconds;
        // Walk cycle by cycle so bursts and the end of a one-shot land where they belong.
        for (int cycles = 0; remaining > 0 && _emitting && cycles < 10000; ++cycles) {
            const float step = std::min(remaining, duration - _time);
            const float from = _time, to = _time + step;
            while (_nextBurst < emission.bursts.size()) {
                const ParticleBurst& b = emission.bursts[_nextBurst];
                // A burst exactly at the end of a step waits for the next one, so it fires once.
                // At the end of the cycle nothing waits: with duration 5, a burst set to 7 fires
                // as the cycle reaches 5.
                if (std::clamp(b.time, 0.0f, duration) >= to && to < duration) break;
                if (b.time >= from || from == 0) Emit(b.count);
                ++_nextBurst;
            }
            if (emission.enabled && emission.rateOverTime > 0) {
                // The fraction is carried over so low rates still emit: at 10 per second and steps
                // of 0.016, the debt reaches 1.12 on the seventh step, one particle is emitted and
                // 0.12 remains.
                _emitDebt += emission.rateOverTime * step;
                const int n = static_cast<int>(std::floor(_emitDebt));
                _emitDebt -= static_cast<float>(n);
                Emit(n);
            }
            _time = to;
            remaining -= step;
            if (_time >= duration) {
                if (main.loop) {
                    _time = 0;
                    _nextBurst = 0;
                } else {
                    _emitting = false;
                }
            }
        }
    }

    const glm::vec3 gravity(0, -9.81f * main.gravityModifier, 0);
    // Clamped so that strong drag stops a particle rather than reversing it: drag 2 over 0.1 s
    // keeps 0.8 of the velocity, and over 1 s keeps none.
    const float keep = std::max(0.0f, 1 - main.drag * seconds);
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    // Particles emitted in this call have also aged by the full step, so one whose lifetime is no
    // longer than the step is gone before anyone sees it.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // A one-shot finishes once its last particle is gone.
    if (_state == State::Playing && !_emitting && _particles.empty()) _state = State::Stopped;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Linear from 1 to endSizeFactor: with a factor of 0.5, a particle halfway through its life
    // has 0.75 of its start size.
    return p.size * (1 + (main.endSizeFactor - 1) * t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.color;
    if (main.fadeOut) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // The product stays clamped at 1 until t passes 0.75, then falls; at t = 0.9 alpha is
        // multiplied by 0.4.
        c.w *= std::clamp((1 - t) * 4, 0.0f, 1.0f);
    }
    return c;
}

glm::vec3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace engine
