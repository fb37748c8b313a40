// DebugFunctions: drawing and UI helpers for debugging; lines go through the line renderer and vanish.
#pragma once

#include "platform/color.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Orvix::DebugSystems {

class DebugFunctions {
public:
    static bool IsPointerOverUI();
    // Each returns the drawing's object, which removes itself after `duration` seconds (at least a frame).
    static engine::GameObject* DebugDrawLines(const glm::vec3& position, float size,
                                              const std::vector<glm::vec3>& points,
                                              engine::Color color = engine::Color(0, 0, 0, 1),
                                              float duration = 0);
    static engine::GameObject* DebugDrawCircle(const glm::vec3& center, float radius, engine::Color color,
                                               int divisions, float duration);
    // A button at the in-game panel's top left; successive priorities stack 90 units apart downwards.
    static engine::GameObject* CreateDebugUIButton(std::function<void()> action, int priority,
                                                   const std::string& btnText);
    static engine::GameObject* CreateUISpriteOnMouse(const std::string& name, const glm::vec3& localScale,
                                                     const std::string& sprite, int sortingOrder,
                                                     engine::Color color);
    static engine::GameObject* CreateWorldSprite(const std::string& name, const glm::vec3& localScale,
                                                 const glm::vec3& localPosition, engine::Transform* parent,
                                                 const std::string& sprite, int sortingOrder,
                                                 engine::Color color = engine::Color(1, 1, 1, 1));
    // What an editor would draw as gizmos, drawn for one frame: a launch arc in 30 green segments, an arrow.
    static engine::GameObject* DrawPathObliqueLaunchGizmos(const engine::Transform& node,
                                                           const glm::vec3& targetPos, float maxHeight);
    static engine::GameObject* DrawArrowGizmos(const glm::vec3& from, const glm::vec3& to,
                                               float arrowPointSize);
};

}  // namespace Orvix::DebugSystems
