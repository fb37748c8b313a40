// UsefulFunctions: the helpers, over the engine's camera, physics and vector maths.
#include "core/useful_functions.h"

#include "core/vector_extensions.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cmath>

namespace Orvix::Utilities::UsefulFunctions {

namespace {
// Computes throw arcs, point layouts, screen-to-world conversions and small text and colour
// values. The camera helpers take an optional camera and fall back through OrMain to the cached
// main one. ObliqueLaunch and DrawObliquePath share LaunchArc, so the drawn curve matches the
// launch velocity. The ring layouts are built from the four-argument GetPositionListAround.
// Failures mostly come back as a zero vector, which a caller cannot tell from a real result at the
// origin.
engine::Ref<engine::Camera> g_mainCamera;

// The result can still be null when there is no main camera, so callers check it.
const engine::Camera* OrMain(const engine::Camera* camera) {
    return camera ? camera : MainCamera();
}
// A zero vector stays zero instead of being divided by its own length, which would give NaN.
glm::vec3 Normalised(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : glm::vec3(0);
}
struct Arc {
    glm::vec3 velocity{0};
    float total = 0;
};
// Splits the flight at its peak: time to rise maxHeight, then time to fall from there to the
// target's height. With gravity -10, maxHeight 5 and a level target 20 away on x, both halves take
// 1 second, so the velocity is 10 along x and 10 upwards.
Arc LaunchArc(const glm::vec3& p, const glm::vec3& targetPos, float maxHeight) {
    const float g = engine::Physics::gravity().y;
    Arc arc;
    // Written as a negated test so that a NaN gravity is rejected too. The untouched arc has zero
    // velocity and zero duration.
    if (!(g < 0) || maxHeight <= 0) return arc;
    const float up = std::sqrt(-2 * maxHeight / g);
    // A target above the peak makes the quotient negative; clamping it to 0 keeps the square root
    // from giving NaN, and the time is then the rise alone.
    const float down = std::sqrt(std::max(0.0f, 2 * (targetPos.y - p.y - maxHeight) / g));
    arc.total = up + down;
    if (arc.total <= 0) return arc;
    arc.velocity = glm::vec3((targetPos.x - p.x) / arc.total, 0, (targetPos.z - p.z) / arc.total) +
                   glm::vec3(0, 1, 0) * std::sqrt(-2 * g * maxHeight);
    return arc;
}
}  // namespace

engine::Camera* MainCamera() {
    if (!g_mainCamera) g_mainCamera = engine::Camera::main();
    return g_mainCamera.get();
}

// Quadratic Bezier: t = 0 gives p0 and t = 1 gives p2, while p1 only pulls the curve. At 0.5 the
// weights are 0.25, 0.5 and 0.25. t is not clamped.
glm::vec3 GetQuadraticCurvePoint(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

glm::vec3 ObliqueLaunch(const glm::vec3& position, const glm::vec3& targetPos, float maxHeight) {
    return LaunchArc(position, targetPos, maxHeight).velocity;
}

void DrawObliquePath(const engine::Transform& node, const glm::vec3& targetPos, float maxHeight,
                     engine::LineRenderer& lineRenderer, int resolution) {
    // Keeps the division by resolution below valid.
    if (resolution < 1) resolution = 1;
    const Arc arc = LaunchArc(node.position(), targetPos, maxHeight);
    const glm::vec3 gravity = engine::Physics::gravity();
    // Ten segments need eleven points, counting both ends. If no arc was found, total is 0 and the
    // points all fall on the node.
    lineRenderer.SetPositionCount(resolution + 1);
    for (int i = 0; i <= resolution; ++i) {
        const float t = arc.total * static_cast<float>(i) / static_cast<float>(resolution);
        lineRenderer.SetPosition(i, node.position() + arc.velocity * t + 0.5f * gravity * t * t);
    }
}

// Linear and unclamped: from 0..10 to 0..100, 5 gives 50 and 15 gives 150. min1 and max1 must
// differ, since their difference is the divisor.
float Map(float value, float min1, float max1, float min2, float max2) {
    return (value - min1) * (max2 - min2) / (max1 - min1) + min2;
}

// Months count from 0, so 11 is December; a value outside 0 to 11 gives January.
std::string GetMonthName(int month) {
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    return names[month >= 0 && month < 12 ? month : 0];
}

std::string GetMonthNameShort(int month) {
    return GetMonthName(month).substr(0, 3);
}

// Green rises first, then red falls: 0 is red, 0.5 yellow and 1 green; 0.25 gives red 1 and green
// 0.5. Expects a value from 0 to 1, as nothing is clamped.
engine::Color GetRedGreenColor(float value) {
    if (value <= 0.5f) return {1, 2 * value, 0, 1};
    return {1 - 2 * (value - 0.5f), 1, 0, 1};
}

std::string GetPercentString(float f, bool includeSign) {
    // Takes a fraction and rounds to the nearest whole percent: 0.256 gives 26.
    const std::string number = std::to_string(static_cast<long long>(std::lround(f * 100)));
    return includeSign ? number + "%" : number;
}

glm::vec3 GetWorldPositionFromUI_Perspective(const glm::vec2& screenPosition,
                                             const engine::Camera* worldCamera) {
    const engine::Camera* camera = OrMain(worldCamera);
    if (!camera) return glm::vec3(0);
    const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    // The plane through the origin facing +z.
    if (std::abs(ray.direction.z) < 1e-6f) return glm::vec3(0);
    // Solves origin.z + distance * direction.z = 0: an origin at z -10 and a direction z of 0.5
    // give 20. The check above keeps near-parallel rays from dividing by almost zero.
    const float distance = -ray.origin.z / ray.direction.z;
    return ray.GetPoint(distance);
}

// Needs something the physics raycast can hit under the pointer; a miss returns the origin.
glm::vec3 GetMouseWorldPosition3D(const engine::Camera& camera) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera.ScreenPointToRay(engine::Input::mousePosition()), hit))
        return hit.point;
    return glm::vec3(0);
}

glm::vec3 GetDirToMouseWorld(const glm::vec3& fromPosition, const engine::Camera* camera) {
    const engine::Camera* cam = OrMain(camera);
    if (!cam) return glm::vec3(0);
    return Normalised(GetMouseWorldPosition3D(*cam) - fromPosition);
}

std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float distance, int positionCount) {
    return GetPositionListAround(position, distance, positionCount, glm::vec3(0, 1, 0));
}

// Radii grow by ringDistance: 2 with counts {4, 8} puts four points at 2 and eight at 4. A count
// of 0 adds nothing but still takes up its radius.
std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float ringDistance,
                                             const std::vector<int>& ringPositionCount) {
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < ringPositionCount.size(); ++i) {
        auto ring =
            GetPositionListAround(position, ringDistance * static_cast<float>(i + 1), ringPositionCount[i]);
        out.insert(out.end(), ring.begin(), ring.end());
    }
    return out;
}

std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position,
                                             const std::vector<float>& ringDistance,
                                             const std::vector<int>& ringPositionCount) {
    std::vector<glm::vec3> out;
    // Stops at the shorter list, so unmatched distances or counts are ignored.
    for (std::size_t i = 0; i < ringPositionCount.size() && i < ringDistance.size(); ++i) {
        auto ring = GetPositionListAround(position, ringDistance[i], ringPositionCount[i]);
        out.insert(out.end(), ring.begin(), ring.end());
    }
    return out;
}

std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float distance, int positionCount,
                                             const glm::vec3& direction) {
    std::vector<glm::vec3> out;
    if (positionCount <= 0) return out;
    // Integer steps of the full turn: seven points sit 51 degrees apart, leaving a wider last gap.
    const int step = 360 / positionCount;
    for (int k = 0; k < positionCount; ++k) {
        const glm::vec3 dir =
            VectorExtensions::ApplyRotationToVector(direction, static_cast<float>(k * step));
        // direction is not normalised, so its length scales the radius.
        out.push_back(position + dir * distance);
    }
    return out;
}

// The first point is position itself. A zero direction puts each point there, and a count of 0 or
// less gives an empty list.
std::vector<glm::vec3> GetPositionListAlongDirection(const glm::vec3& position, const glm::vec3& direction,
                                                     float distancePerPosition, int positionCount) {
    std::vector<glm::vec3> out;
    const glm::vec3 dir = Normalised(direction);
    for (int i = 0; i < positionCount; ++i)
        out.push_back(position + static_cast<float>(i) * distancePerPosition * dir);
    return out;
}

// Both modes reach end when there are two or more points. Over a length of 12, four points lie at
// 3, 6, 9 and 12, or with includeStart at 0, 4, 8 and 12.
std::vector<glm::vec3> GetPositionListAlongAxis(const glm::vec3& start, const glm::vec3& end,
                                                int positionCount, bool includeStart) {
    std::vector<glm::vec3> out;
    if (positionCount <= 0) return out;
    const glm::vec3 dir = Normalised(end - start);
    const float length = glm::distance(start, end);
    if (includeStart) {
        // One point would make the step below divide by zero.
        if (positionCount == 1) return {start};
        const float step = length / static_cast<float>(positionCount - 1);
        for (int i = 0; i < positionCount; ++i) out.push_back(start + dir * step * static_cast<float>(i));
    } else {
        const float step = length / static_cast<float>(positionCount);
        for (int i = 1; i <= positionCount; ++i) out.push_back(start + dir * step * static_cast<float>(i));
    }
    return out;
}

glm::vec3 GetVectorFromAngle(int angle) {
    return GetVectorFromAngle(static_cast<float>(angle));
}

// Degrees in the xy plane: 0 gives +x and 90 gives +y.
glm::vec3 GetVectorFromAngle(float angle) {
    const float radians = angle * 0.017453292f;
    return {std::cos(radians), std::sin(radians), 0};
}

bool IsPositionInsideCamera(const glm::vec3& posTarget, const engine::Camera* cam) {
    const engine::Camera* camera = OrMain(cam);
    if (!camera) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(posTarget);
    // Points exactly on the view's edge count as outside, and z must be positive as well.
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

// Both ends are excluded, so 0 and 1 return false.
bool Is01(float a) {
    return a > 0 && a < 1;
}

glm::vec2 WorldToCanvasPosition(const engine::Transform& node, const engine::Canvas& canvas) {
    const engine::Camera* camera = MainCamera();
    if (!camera) return glm::vec2(0);
    const glm::vec3 viewport = camera->WorldToViewportPoint(node.position());
    const glm::vec2 size = canvas.size();
    // Viewport coordinates start at a corner, so half the size is subtracted to centre them:
    // (0.75, 0.5) on an 800 by 600 canvas gives (200, 0).
    return glm::vec2(viewport) * size - size * 0.5f;
}

}  // namespace Orvix::Utilities::UsefulFunctions
