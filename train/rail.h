// Rail: one rail built from its template (path, mesh, camera placement, flags, confetti, tuning).
#pragma once

#include "platform/object.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/spline_path.h"

#include <vector>

class FlagRewarded;

struct RailProperties {
    int maxCartCount = 0;
    float minSpeed = 0;
    float maxSpeed = 0;
    float minParticleScale = 0;
    float maxParticleScale = 0;
};

struct RailList {
    std::vector<engine::Template> rails;
};

class Rail : public engine::Behaviour {
public:
    engine::Ref<engine::SplinePath> path;
    engine::Ref<engine::GameObject> meshHolder;
    engine::Ref<engine::Transform> camPos;
    std::vector<engine::Ref<engine::ParticleSystem>> _loadParticles;
    RailProperties properties;
    std::vector<engine::Ref<FlagRewarded>> rewardedFlags;
    double distanceTravelled = 0;  // where the first cart of an empty train starts
    int confettiPlays = 0;

    engine::SplinePath* GetPath();
    void PlayParticls();

protected:
    void Awake() override;
};
