// DebugFunctions: every drawing is a short-lived object with a line renderer.
#include "core/debug_functions.h"

#include "core/in_game_ui.h"
#include "core/ui_manager.h"
#include "core/useful_functions.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Orvix::DebugSystems {
namespace {

// Removals happen before the frame is drawn, so the shortest life that is seen spans one more frame.
float OneFrame() {
    // The floor of 1/60 s covers a frame time of 0: the result is then 0.025 s. At 0.05 s a frame
    // it is 0.075 s.
    return 1.5f * std::max(engine::Time::deltaTime(), 1.0f / 60.0f);
}

engine::GameObject* Polyline(const char* name, const std::vector<glm::vec3>& points, engine::Color color,
                             float duration) {
    engine::GameObject& object = engine::GameObject::Create(name);
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetPositions(points);
    line.startColor = line.endColor = color;
    line.startWidth = line.endWidth = 0.03f;
    line.castShadow = false;
    // The removal is scheduled here for every line drawing, so callers don't destroy it
    // themselves. A duration of 0 is raised to OneFrame.
    engine::Destroy(object, std::max(duration, OneFrame()));
    return &object;
}

}  // namespace

bool DebugFunctions::IsPointerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::World* world = engine::World::Current();
    if (!events || !world) return false;
    // The raycast at the mouse position runs when the event system's own answer is no; one hit is
    // enough.
    return events->IsPointerOverGameObject() ||
           !events->RaycastAll(*world, engine::Input::mousePosition()).empty();
}

engine::GameObject* DebugFunctions::DebugDrawLines(const glm::vec3& position, float size,
                                                   const std::vector<glm::vec3>& points, engine::Color color,
                                                   float duration) {
    std::vector<glm::vec3> placed;
    placed.reserve(points.size());
    // Scaled first, then moved, so size doesn't affect the offset: with size 2 and position (5, 0,
    // 0), the point (1, 0, 0) lands at (7, 0, 0).
    for (const glm::vec3& p : points) placed.push_back(p * size + position);
    return Polyline("DebugLines", placed, color, duration);
}

engine::GameObject* DebugFunctions::DebugDrawCircle(const glm::vec3& center, float radius,
                                                    engine::Color color, int divisions, float duration) {
    // Zero or negative counts become 1, which keeps the division below defined.
    divisions = std::max(divisions, 1);
    std::vector<glm::vec3> points;
    // Runs up to and including divisions, so the last point falls on the first and closes the
    // ring. With 4 divisions there are five points, at 0, 90, 180, 270 and 360 degrees, starting
    // above the centre and turning in the XY plane.
    for (int i = 0; i <= divisions; ++i) {
        const float angle = glm::radians(360.0f / static_cast<float>(divisions) * static_cast<float>(i));
        points.push_back(center + glm::angleAxis(angle, glm::vec3(0, 0, 1)) * glm::vec3(0, radius, 0));
    }
    return Polyline("DebugCircle", points, color, duration);
}

engine::GameObject* DebugFunctions::CreateDebugUIButton(std::function<void()> action, int priority,
                                                        const std::string& btnText) {
    auto* ui = UI::UIManager::Instance();
    auto* panel = ui ? ui->GetInGameUI() : nullptr;
    // Without a UI manager or in-game panel there is nothing to attach to: the caller gets null
    // and the action is dropped.
    if (!panel) return nullptr;
    engine::GameObject& object = engine::GameObject::Create("DebugButton", &panel->transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Anchors and pivot share the panel's top left corner, so the offsets below run right and,
    // being negative, down.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {225, 80};
    // Priority 0 sits at y -120, 1 at -210 and 2 at -300. The button is 80 high, so 10 units stay
    // free between neighbours. Two buttons with the same priority cover each other.
    rect.SetAnchoredPosition({60, -120 - 90 * static_cast<float>(priority)});
    object.transform().SetLocalScale(glm::vec3(1));
    object.AddComponent<engine::Image>().color = engine::Color(1, 1, 1, 0.647f);
    object.AddComponent<engine::Button>().onClick.Add(std::move(action));

    engine::GameObject& label = engine::GameObject::Create("Text", &object.transform());
    // Stretched over the button, so the best-fit text sizes itself to the button's area.
    label.AddComponent<engine::RectTransform>().Stretch();
    auto& text = label.AddComponent<engine::Text>();
    text.text = btnText;
    text.resizeTextForBestFit = true;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color(0.3409f, 0.3962f, 0.3226f, 1);
    return &object;
}

engine::GameObject* DebugFunctions::CreateUISpriteOnMouse(const std::string& name,
                                                          const glm::vec3& localScale,
                                                          const std::string& sprite, int sortingOrder,
                                                          engine::Color color) {
    const glm::vec3 at =
        Utilities::UsefulFunctions::GetWorldPositionFromUI_Perspective(engine::Input::mousePosition());
    // The point under the mouse is a world position; it can be passed as the local one because
    // there is no parent.
    return CreateWorldSprite(name, localScale, at, nullptr, sprite, sortingOrder, color);
}

engine::GameObject* DebugFunctions::CreateWorldSprite(const std::string& name, const glm::vec3& localScale,
                                                      const glm::vec3& localPosition,
                                                      engine::Transform* parent, const std::string& sprite,
                                                      int sortingOrder, engine::Color color) {
    // With a parent, position and scale are relative to it. Unlike the line drawings, the sprite
    // gets no timed removal, so the caller has to destroy it.
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalScale(localScale);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
    renderer.color = color;
    return &object;
}

engine::GameObject* DebugFunctions::DrawPathObliqueLaunchGizmos(const engine::Transform& node,
                                                                const glm::vec3& targetPos, float maxHeight) {
    // Created without points to get the line renderer, colour and one-frame life; DrawObliquePath
    // then fills in the arc. Polyline has just added the renderer, so the component lookup finds
    // it.
    engine::GameObject* object = Polyline("LaunchGizmo", {}, engine::Color(0, 1, 0, 1), 0);
    Utilities::UsefulFunctions::DrawObliquePath(node, targetPos, maxHeight,
                                                *object->GetComponent<engine::LineRenderer>(), 30);
    return object;
}

engine::GameObject* DebugFunctions::DrawArrowGizmos(const glm::vec3& from, const glm::vec3& to,
                                                    float arrowPointSize) {
    // Equal end points have no direction, and normalizing a zero vector would give NaN, so d is
    // zero then.
    const glm::vec3 d = glm::length(to - from) > 0 ? glm::normalize(to - from) : glm::vec3(0);
    const glm::vec3 left(-1, 0, 0), right(1, 0, 0);
    const glm::vec3 headLeft = to + (left * 0.5f - d) * arrowPointSize;
    const glm::vec3 headRight = to + (right * 0.5f - d) * arrowPointSize;
    // The line passes through the tip again between the two barbs, which lets one polyline draw
    // shaft and head. From (0, 0, 0) to (0, 2, 0) with size 0.4, the barbs end at (-0.2, 1.6, 0)
    // and (0.2, 1.6, 0).
    return Polyline("ArrowGizmo", {from, to, headLeft, to, headRight}, engine::Color(1, 1, 1, 1), 0);
}

}  // namespace Orvix::DebugSystems
