// Perspective cameras: projection, screen and viewport conversions, rays through screen points.
#pragma once

#include "platform/color.h"
#include "platform/object.h"

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Screen points are in pixels with the origin at the bottom left; viewport points run 0..1 the same way,
// with z the distance in front of the camera.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color(0.55f, 0.75f, 0.6f, 1);

    // The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* main();

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
};

}  // namespace engine
