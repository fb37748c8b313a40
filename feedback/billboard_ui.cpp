// BillboardUI: takes the camera's orientation rather than looking at its position, so all billboards in view
// stay parallel.
#include "feedback/billboard_ui.h"

#include "platform/camera.h"
#include "platform/debug_log.h"

namespace Orvix::Utilities {

void BillboardUI::Awake() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError("Main Camera is empty!", this);
        return;
    }
    camTransform = &camera->transform();
}

void BillboardUI::Update() {
    const engine::Transform* cam = camTransform.get();
    if (!cam) return;
    engine::Transform& t = transform();
    t.LookAt(t.position() + cam->forward(), cam->up());
}

}  // namespace Orvix::Utilities
