// Finding UI elements by name and hit testing them the way the event system does.
#include "app/automation/ui_probe.h"

#include "platform/ui.h"
#include "platform/world.h"

#include <algorithm>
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
    static std::size_t next = 0;  // a bot asks in the same order each frame: the one after the last asked
    const std::uint64_t stamp = engine::World::lookupStamp();
    Known* k = nullptr;
    if (next < known.size() && known[next].path == path)
        k = &known[next];
    else
        for (Known& entry : known)
            if (entry.path == path) {
                k = &entry;
                break;
            }
    if (!k) {
        if (known.size() >= 64) known.clear();  // a script naming many elements
        k = &known.emplace_back(Known{std::string(path), nullptr, 0, {}});
    }
    next = static_cast<std::size_t>(k - known.data()) + 1;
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
    // Where the button sits and what lies over it change only with what a hit test sees; bots ask about
    // the same few buttons every frame.
    struct Seen {
        const engine::Button* button;
        std::uint64_t version;
        bool topmost;
    };
    static std::vector<Seen> seen;
    const std::uint64_t version = events->HitTestVersion(world);
    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.button == &button; });
    if (it != seen.end() && it->version == version) return it->topmost;
    bool topmost = false;
    if (const std::optional<glm::vec2> centre = ScreenCentre(button.gameObject()))
        // The button's own graphic must be the topmost element: a greyed overlay laid over it (even one
        // that would pass the press on) reads to a player as "not now".
        topmost = events->RaycastTopmost(world, *centre) == &button.gameObject();
    if (it != seen.end()) {
        it->version = version;
        it->topmost = topmost;
    } else {
        if (seen.size() >= 64) seen.clear();
        seen.push_back({&button, version, topmost});
    }
    return topmost;
}

bool IsOverScene(engine::World& world, glm::vec2 screen) {
    engine::EventSystem* events = engine::EventSystem::current();
    return !events->enabled || events->RaycastTopmost(world, screen) == nullptr;
}
