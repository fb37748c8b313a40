// Finding UI elements by name and hit testing them the way the event system does.
#include "app/automation/ui_probe.h"

#include "platform/ui.h"
#include "platform/world.h"

engine::GameObject* FindUIElement(engine::World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    const std::string_view whole = path;
    const std::size_t slash = whole.find('/');
    engine::GameObject* root = world.Find(whole.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* child = root->transform().Find(whole.substr(slash + 1));
    if (!child || !child->gameObject().activeInHierarchy()) return nullptr;
    return &child->gameObject();
}

std::optional<glm::vec2> ScreenCentre(const engine::GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

bool IsPressable(engine::World& world, const engine::Button& button) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events->enabled) return false;
    const std::optional<glm::vec2> centre = ScreenCentre(button.gameObject());
    if (!centre) return false;
    // The button's own graphic must be the topmost element: a greyed overlay laid over it (even one
    // that would pass the press on) reads to a player as "not now".
    return events->RaycastTopmost(world, *centre) == &button.gameObject();
}

bool IsOverScene(engine::World& world, glm::vec2 screen) {
    engine::EventSystem* events = engine::EventSystem::current();
    return !events->enabled || events->RaycastTopmost(world, screen) == nullptr;
}
