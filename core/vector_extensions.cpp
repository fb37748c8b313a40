// VectorExtensions: wrappers over glm with the game's angle conventions.
#include "core/vector_extensions.h"

#include "platform/object.h"

#include <cmath>

namespace Orvix::Utilities::VectorExtensions {

namespace {
constexpr float kRad2Deg = 57.29578f;
// One added turn is enough, because atan2 gives nothing below about -180 degrees: -90 becomes 270.
float Wrap360(float degrees) {
    return degrees < 0 ? degrees + 360 : degrees;
}
// A zero vector comes back as zero instead of being divided by its zero length. The angle
// functions then call atan2(0, 0) and return 0.
glm::vec3 Normalised(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : glm::vec3(0);
}
}  // namespace

glm::vec3 Flattened(const glm::vec3& v) {
    return {v.x, 0, v.z};
}
glm::vec3 AddX(const glm::vec3& v, float d) {
    return v + glm::vec3(d, 0, 0);
}
glm::vec3 AddY(const glm::vec3& v, float d) {
    return v + glm::vec3(0, d, 0);
}
glm::vec3 AddZ(const glm::vec3& v, float d) {
    return v + glm::vec3(0, 0, d);
}
// Height plays no part: from (0, 5, 0) to (3, 9, 4) is 5.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(Flattened(a), Flattened(b));
}
float ManhattanDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}
glm::vec3 Abs(const glm::vec3& v) {
    return glm::abs(v);
}
glm::vec3 ApplyRotationToVector(const glm::vec3& v, float angle) {
    return engine::Euler(glm::vec3(0, 0, angle)) * v;
}
// Only the direction of vecRotation in x and y counts. Its length doesn't change the turn, and (0,
// 2, 0) turns v by 90 degrees.
glm::vec3 ApplyRotationToVector(const glm::vec3& v, const glm::vec3& vecRotation) {
    return ApplyRotationToVector(v, GetAngleFromVectorFloat(vecRotation));
}
glm::vec3 ApplyRotationToVectorXZ(const glm::vec3& v, float angle) {
    return engine::Euler(glm::vec3(0, angle, 0)) * v;
}
float GetAngleFromVectorFloat(const glm::vec3& dir) {
    const glm::vec3 n = Normalised(dir);
    return Wrap360(std::atan2(n.y, n.x) * kRad2Deg);
}
// Rounding comes after the wrap, so 359.7 gives 360, not 0.
int GetAngleFromVector(const glm::vec3& dir) {
    return static_cast<int>(std::lround(GetAngleFromVectorFloat(dir)));
}
float GetAngleFromVectorFloatXZ(const glm::vec3& dir) {
    const glm::vec3 n = Normalised(dir);
    return Wrap360(std::atan2(n.z, n.x) * kRad2Deg);
}
// Skips Wrap360, so directions below the x axis stay negative: (0, -1, 0) gives -90 where
// GetAngleFromVector gives 270.
int GetAngleFromVector180(const glm::vec3& dir) {
    const glm::vec3 n = Normalised(dir);
    return static_cast<int>(std::lround(std::atan2(n.y, n.x) * kRad2Deg));
}

}  // namespace Orvix::Utilities::VectorExtensions
