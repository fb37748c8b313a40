// Finding UI elements by name and hit testing them the way the event system does.
#include "app/automation/ui_probe.h"

#include "platform/ui.h"
#include "platform/world.h"

#include <cstdint>
#include <string>
#include <vector>

engine::GameObject* FindUIElement(engine::World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    // Bots ask for the same few paths every frame, and the tree and names seldom change: each path keeps
    // every object named like its head, with what the rest of the path names below it. Only whether
    // they are active is read afresh.
    struct Candidate {
        engine::GameObject* root;
        engine::GameObject* element;  // the root itself for a one-part path; null when nothing is there
    };
    struct Known {
        std::string path;
        const engine::World* world;
        std::uint64_t stamp;
        std::vector<Candidate> candidates;
    };
    static std::vector<Known> known;
    const std::uint64_t stamp = engine::World::lookupStamp();
    Known* k = nullptr;
    for (Known& entry : known)
        if (entry.path == path) {
            k = &entry;
            break;
        }
    if (!k) {
        if (known.size() >= 64) known.clear();  // a script naming many elements
        k = &known.emplace_back(Known{std::string(path), nullptr, 0, {}});
    }
    if (k->world != &world || k->stamp != stamp) {
        k->world = &world;
        k->stamp = stamp;
        k->candidates.clear();
        const std::size_t slash = path.find('/');
        for (engine::GameObject* root : world.NamedObjects(path.substr(0, slash))) {
            engine::GameObject* element = root;
            if (slash != std::string_view::npos) {
                engine::Transform* child = root->transform().Find(path.substr(slash + 1));
                element = child ? &child->gameObject() : nullptr;
            }
            k->candidates.push_back({root, element});
        }
    }
    // The first active root decides, as World::Find does.
    for (const Candidate& c : k->candidates)
        if (c.root->activeInHierarchy())
            return c.element && c.element->activeInHierarchy() ? c.element : nullptr;
    return nullptr;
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
