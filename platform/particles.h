// Particle effects simulated on the CPU: emission by rate and bursts, play/stop state, small coloured quads.
#pragma once

#include "platform/color.h"
#include "platform/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle };
enum class ParticleSpace { World, Local };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    Color color{1};
    float size = 1;
    float rotation = 0;  // degrees about the view axis
    float angularVelocity = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        MinMax startLifetime{1.0f};
        MinMax startSpeed{2.0f};
        MinMax startSize{0.2f};
        float startSizeMultiplier = 1;  // scales every newly emitted particle's size
        Color startColorMin{1, 1, 1, 1}, startColorMax{1, 1, 1, 1};  // each particle picks a colour between
        MinMax startRotation{0.0f};
        MinMax angularVelocity{0.0f};  // degrees per second
        float gravityModifier = 0;     // times 9.81 downwards
        float drag = 0;                // fraction of speed lost per second
        ParticleSpace simulationSpace = ParticleSpace::World;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        float endSizeFactor = 1;  // size at the end of life relative to the start
        bool fadeOut = true;      // alpha falls to 0 over the last quarter of life
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        float radius = 0.1f;
        float angle = 25;  // cone half angle, degrees; the cone opens along the object's +Y
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    std::uint32_t randomSeed = 0;  // 0: a different seed per system
    std::string sprite;            // texture of each quad; empty: a plain square

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the simulation; Update calls it with the frame time. Also usable directly in tests.
    void Simulate(float seconds);

    // Playing: started and not finished; a stopped system's live particles keep moving but it is not playing.
    bool isPlaying() const { return _state == State::Playing; }
    bool isEmitting() const { return _state == State::Playing && _emitting; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    // Where particles are drawn: world positions whatever the simulation space.
    glm::vec3 ParticleWorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;   // start size shaped over the particle's life
    Color CurrentColor(const Particle& p) const;  // with the end-of-life fade

protected:
    void Start() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    void SpawnOne();
    float Random(const MinMax& range);
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> _particles;
    State _state = State::Stopped;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    size_t _nextBurst = 0;
    std::mt19937 _rng;
    bool _seeded = false;
    bool _playedOnce = false;
};

}  // namespace engine
