// What a player can see of the UI: elements found by object name, their screen centres, and whether a
// press there would reach a given button.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine {
class World;
class GameObject;
class Button;
}  // namespace engine

// The first active object named `path` ("Panel/BuyButton" walks down from an object named "Panel").
engine::GameObject* FindUIElement(engine::World& world, std::string_view path);

// The centre of the element's rect in screen pixels, or nothing when it has no RectTransform.
std::optional<glm::vec2> ScreenCentre(const engine::GameObject& element);

// True when the button is active, interactable, and its own graphic is the topmost UI element under its
// centre (no overlay drawn above it).
bool IsPressable(engine::World& world, const engine::Button& button);

// True when a press at `screen` would land on the 3D view rather than on any UI element.
bool IsOverScene(engine::World& world, glm::vec2 screen);
