// Perspective cameras and the screen size.
#include "platform/camera.h"

#include "platform/screen.h"
#include "platform/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>

namespace engine {
namespace {
// Keeps the screen size in pixels and converts points between world space, viewport fractions and
// screen pixels. WorldToViewportPoint applies viewMatrix and then projectionMatrix;
// ViewportPointToRay inverts their product, and ViewportToWorldPoint builds on that ray. The
// screen variants only scale by the current screen size, which also sets the aspect ratio of the
// projection.
int g_width = 1080;
int g_height = 1920;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    // Clamped to at least 1 because aspect and the screen conversions divide by these values.
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // Asked many times a frame (screen anchors, floating texts): walk the kept list, copy nothing.
    static const std::string kTag = "MainCamera";
    for (Behaviour* b : world->BehavioursOfType<Camera>()) {
        // An inactive object or a disabled camera is passed over even when tagged, so the result
        // can be null.
        if (!b->gameObject().activeInHierarchy()) continue;
        Camera* c = ComponentCast<Camera>(b);
        if (c->enabled() && c->CompareTag(kTag)) return c;
    }
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along its +z; the view space of GL looks along -z, hence the flip.
    const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    // Built from position and rotation alone, so the object's scale does not distort the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return flip * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix() * view;
    // For this projection w equals the depth in front of the camera, so it is zero on the camera's
    // own plane, and the tiny substitute keeps the division finite. Behind the camera the returned
    // z is negative and x and y come out mirrored.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const glm::vec3 ndc = glm::vec3(clip) / w;
    return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return glm::vec3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
                     v.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Ray ray = ViewportPointToRay(glm::vec2(viewport));
    const glm::vec3 fwd = transform().forward();
    // viewport.z is depth along forward, but the ray to an off-centre point is slanted: 60 degrees
    // off axis the dot product is 0.5, so a depth of 10 needs 20 units along the ray.
    const float along = glm::dot(ray.direction, fwd);
    // Depth is measured from the camera itself, not from the near plane.
    return transform().position() + ray.direction * (along != 0 ? viewport.z / along : viewport.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(glm::vec3(screen.x / static_cast<float>(Screen::width()),
                                          screen.y / static_cast<float>(Screen::height()), screen.z));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojects the same point on the near (-1) and far (1) clip planes; each needs its own
    // divide by w before their difference is a direction.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(screen.x / static_cast<float>(Screen::width()),
                                        screen.y / static_cast<float>(Screen::height())));
}

}  // namespace engine
