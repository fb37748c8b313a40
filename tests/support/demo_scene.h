// A self-contained look-development scene: ground, a closed track, carts, an arch gate, props, particles.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace testing_support {

// Colours of cart levels 0..6: distinct hues that also step in lightness, so they read in greyscale.
const std::vector<glm::vec4>& DemoLevelColors();

// The closed loop the demo track follows (a stadium shape, Y up, centred on the origin).
std::vector<glm::vec3> DemoLoop();

// Fills `scene` with the demo objects. Cart 0 (the head, level 6) is named "DemoCart6".
void BuildDemoScene(engine::Scene& scene);
// Registers the builder as "Demo" and loads it.
void LoadDemoScene(engine::World& world);

}  // namespace testing_support
