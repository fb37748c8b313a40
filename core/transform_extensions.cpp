// TransformExtensions: over the engine's Transform.
#include "core/transform_extensions.h"

#include "platform/object.h"

#include <algorithm>

namespace Orvix::Utilities::TransformExtensions {

namespace {
// Edits a node's placement and walks its children. The three axis setters share Change, which
// copies the whole position, replaces one component and writes it back, returning the new
// position. Layer setting and name search recurse through the subtree, while destruction looks at
// direct children only.
glm::vec3 Change(engine::Transform& node, int axis, float value) {
    glm::vec3 p = node.position();
    p[axis] = value;
    node.SetPosition(p);
    return p;
}
}  // namespace

glm::vec3 ChangeX(engine::Transform& node, float value) {
    return Change(node, 0, value);
}
glm::vec3 ChangeY(engine::Transform& node, float value) {
    return Change(node, 1, value);
}
glm::vec3 ChangeZ(engine::Transform& node, float value) {
    return Change(node, 2, value);
}

void DestroyChildren(engine::Transform& parent) {
    // An empty ignore list matches no name, so each child is destroyed.
    DestroyChildren(parent, {});
}

void DestroyChildren(engine::Transform& parent, const std::vector<std::string>& ignoreArr) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& child = parent.GetChild(i)->gameObject();
        // Names must match exactly, and an ignored name deeper down does not protect the child
        // above it.
        if (std::find(ignoreArr.begin(), ignoreArr.end(), child.name) == ignoreArr.end())
            engine::Destroy(child);
    }
}

// The parent itself changes layer too, not just what is below it.
void SetAllChildrenLayer(engine::Transform& parent, int layer) {
    parent.gameObject().layer = layer;
    for (int i = 0; i < parent.childCount(); ++i) SetAllChildrenLayer(*parent.GetChild(i), layer);
}

void ResetTransformation(engine::Transform& node) {
    node.SetPosition(glm::vec3(0));
    // glm::quat takes w first, so this is the identity rotation.
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    node.SetLocalScale(glm::vec3(1));
}

// The root's own name is not tested. A child is checked before its subtree, and nullptr means no
// match.
engine::Transform* FindDescendant(engine::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name == name) return child;
        if (engine::Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace Orvix::Utilities::TransformExtensions
