// Scenery: trees, bushes, rocks and a station that frame a rail, different on every rail.
#pragma once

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

// Where the props of rail `railIndex` stand around the closed `curve`: clear of the track by `clearance`
// and of `keepClear` points (flags, gates) and of one another; the same for the same input.
std::vector<SceneryProp> PlaceScenery(const std::vector<glm::vec3>& curve, int railIndex,
                                      const std::vector<glm::vec3>& keepClear, float clearance = 2.2f);

// Builds the props as children of `parent` in the rail's colours.
void BuildScenery(engine::GameObject& parent, const std::vector<SceneryProp>& props, int railIndex);
