// Finding UI elements by name and hit testing them the way the event system does.
#include "app/automation/ui_probe.h"

#include "platform/ui.h"
#include "platform/world.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {
engine::GameObject* Search(engine::World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    const std::string_view whole = path;
    const std::size_t slash = whole.find('/');
    engine::GameObject* root = world.Find(whole.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* child = root->transform().Find(whole.substr(slash + 1));
    if (!child || !child->gameObject().activeInHierarchy()) return nullptr;
    return &child->gameObject();
}
}  // namespace

engine::GameObject* FindUIElement(engine::World& world, std::string_view path) {
    // Bots ask for the same few paths every frame, and most frames change no name, tree or activation.
    struct Found {
        std::string path;
        const engine::World* world;
        std::uint64_t stamp;
        engine::GameObject* object;
    };
    static std::vector<Found> found;
    const std::uint64_t stamp = engine::World::lookupStamp();
    for (Found& f : found)
        if (f.path == path) {
            if (f.world != &world || f.stamp != stamp) {
                f.world = &world;
                f.stamp = stamp;
                f.object = Search(world, path);
            }
            return f.object;
        }
    if (found.size() >= 64) found.clear();  // a script naming many elements
    found.push_back({std::string(path), &world, stamp, Search(world, path)});
    return found.back().object;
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
