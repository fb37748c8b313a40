// TransformExtensions: placement-node helpers (position components, children, layers, reset).
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Orvix::Utilities::TransformExtensions {

glm::vec3 ChangeX(engine::Transform& node, float value);
glm::vec3 ChangeY(engine::Transform& node, float value);
glm::vec3 ChangeZ(engine::Transform& node, float value);
void DestroyChildren(engine::Transform& parent);
void DestroyChildren(engine::Transform& parent, const std::vector<std::string>& ignoreArr);
void SetAllChildrenLayer(engine::Transform& parent, int layer);
void ResetTransformation(engine::Transform& node);
// Depth first, so the first of several same-named descendants in tree order wins.
engine::Transform* FindDescendant(engine::Transform& root, const std::string& name);

}  // namespace Orvix::Utilities::TransformExtensions
