// UsefulFunctions: geometry, camera, colour and text helpers shared by the framework.
#pragma once

#include "platform/color.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class LineRenderer;
class Transform;
}  // namespace engine

namespace Orvix::Utilities::UsefulFunctions {

// The scene's main camera, cached until it is destroyed.
engine::Camera* MainCamera();

glm::vec3 GetQuadraticCurvePoint(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
// The launch velocity from `position` that rises by maxHeight and lands on targetPos under gravity.
// Our physics has no rigid bodies, so the velocity is handed back to whatever moves the object.
glm::vec3 ObliqueLaunch(const glm::vec3& position, const glm::vec3& targetPos, float maxHeight);
void DrawObliquePath(const engine::Transform& node, const glm::vec3& targetPos, float maxHeight,
                     engine::LineRenderer& lineRenderer, int resolution = 10);
float Map(float value, float min1, float max1, float min2, float max2);
std::string GetMonthName(int month);
std::string GetMonthNameShort(int month);
engine::Color GetRedGreenColor(float value);
std::string GetPercentString(float f, bool includeSign = true);
glm::vec3 GetWorldPositionFromUI_Perspective(const glm::vec2& screenPosition,
                                             const engine::Camera* worldCamera = nullptr);
glm::vec3 GetMouseWorldPosition3D(const engine::Camera& camera);
glm::vec3 GetDirToMouseWorld(const glm::vec3& fromPosition, const engine::Camera* camera = nullptr);
std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float distance, int positionCount);
std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float ringDistance,
                                             const std::vector<int>& ringPositionCount);
std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position,
                                             const std::vector<float>& ringDistance,
                                             const std::vector<int>& ringPositionCount);
std::vector<glm::vec3> GetPositionListAround(const glm::vec3& position, float distance, int positionCount,
                                             const glm::vec3& direction);
std::vector<glm::vec3> GetPositionListAlongDirection(const glm::vec3& position, const glm::vec3& direction,
                                                     float distancePerPosition, int positionCount);
std::vector<glm::vec3> GetPositionListAlongAxis(const glm::vec3& start, const glm::vec3& end,
                                                int positionCount, bool includeStart = false);
glm::vec3 GetVectorFromAngle(int angle);
glm::vec3 GetVectorFromAngle(float angle);
bool IsPositionInsideCamera(const glm::vec3& posTarget, const engine::Camera* cam = nullptr);
bool Is01(float a);
// The node's place on the canvas in anchored coordinates (origin at the canvas centre).
glm::vec2 WorldToCanvasPosition(const engine::Transform& node, const engine::Canvas& canvas);

}  // namespace Orvix::Utilities::UsefulFunctions
