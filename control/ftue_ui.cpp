// FtueUI: its guides are children of its own object, found by name when it is created.
#include "control/ftue_ui.h"

namespace {

engine::GameObject* ChildNamed(engine::Transform& parent, const char* name) {
    engine::Transform* child = parent.Find(name);
    return child ? &child->gameObject() : nullptr;
}

void Switch(const engine::Ref<engine::GameObject>& guide, bool active) {
    if (engine::GameObject* g = guide.get()) g->SetActive(active);
}

}  // namespace

void FtueUI::Awake() {
    joystickFtue = ChildNamed(transform(), "JoystickFtue");
    pathDragDropFtue = ChildNamed(transform(), "PathDragDropFtue");
    dragFtue = ChildNamed(transform(), "DragFtue");
}

void FtueUI::JoystickFtue(bool active) {
    Switch(joystickFtue, active);
}

void FtueUI::DragFtue(bool active) {
    Switch(dragFtue, active);
}

void FtueUI::DragDropFtue(bool active) {
    Switch(pathDragDropFtue, active);
}
