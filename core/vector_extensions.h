// VectorExtensions: small operations on 3-vectors over glm; angles in degrees.
#pragma once

#include <glm/glm.hpp>

namespace Orvix::Utilities::VectorExtensions {

glm::vec3 Flattened(const glm::vec3& v);
glm::vec3 AddX(const glm::vec3& v, float d);
glm::vec3 AddY(const glm::vec3& v, float d);
glm::vec3 AddZ(const glm::vec3& v, float d);
float FlatDistance(const glm::vec3& a, const glm::vec3& b);
// Sums the differences on all three axes, height included: (1, 2, 3) to (4, 0, 3) is 5.
float ManhattanDistance(const glm::vec3& a, const glm::vec3& b);
glm::vec3 Abs(const glm::vec3& v);
glm::vec3 ApplyRotationToVector(const glm::vec3& v, float angle);  // about z
// vecRotation is a direction whose angle in the xy plane is used, not a set of Euler angles.
glm::vec3 ApplyRotationToVector(const glm::vec3& v, const glm::vec3& vecRotation);
glm::vec3 ApplyRotationToVectorXZ(const glm::vec3& v, float angle);  // about y
// [0, 360)
float GetAngleFromVectorFloat(const glm::vec3& dir);
int GetAngleFromVector(const glm::vec3& dir);
// Measured from +x towards +z, in degrees; y doesn't affect the angle.
float GetAngleFromVectorFloatXZ(const glm::vec3& dir);
// (-180, 180]
int GetAngleFromVector180(const glm::vec3& dir);

}  // namespace Orvix::Utilities::VectorExtensions
