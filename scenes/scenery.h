// Scenery: trees, bushes, rocks and a station that frame a rail, different on every rail.
#pragma once

#include "scenes/scenery_theme.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
}

struct SceneryProp {
    enum class Kind { Tree, Conifer, Bush, Rock, Station } kind = Kind::Tree;
    glm::vec3 position{0};
    float yaw = 0;  // degrees
    float scale = 1;
};

// Where the props of `theme` stand around the closed `curve` of rail `railIndex` (which seeds the
// scatter): clear of the track by `clearance`, of `keepClear` points (flags, gates) and of one another;
// the same for the same input. Props (not the station) are `size` times as large and as far apart.
std::vector<SceneryProp> PlaceScenery(const std::vector<glm::vec3>& curve, int railIndex,
                                      const SceneryTheme& theme, const std::vector<glm::vec3>& keepClear,
                                      float clearance = 2.2f, float size = 1);

// Builds the props as children of `parent` in the theme's colours.
void BuildScenery(engine::GameObject& parent, const std::vector<SceneryProp>& props,
                  const SceneryTheme& theme);
