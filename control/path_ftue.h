// PathFtue: a hand image that travels a list of screen points, pressing at the marked ones, in real time.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class PathFtue : public engine::Behaviour {
public:
    struct PathPoint {
        bool shouldFingerPress = false;
        engine::Ref<engine::Transform> target;
        float handSpeed = 300;  // canvas units per second on the way to this point
        glm::vec2 targetPos{0};
    };

    engine::Ref<engine::RectTransform> handT;
    bool isLooped = false;
    engine::Ref<engine::Canvas> canvas;
    float xRotation = 30;
    float yRotation = 0;
    float zRotation = 15;
    std::vector<PathPoint> points;

    static constexpr const char* kTweenId = "FingerMove";

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ComputeTargets();
    void PlaceAtFirst();
    engine::Routine HandRoutine();
};
