// ScreenAnchor: placed after all per-frame work, so it sees the camera where the frame draws it.
#include "feedback/screen_anchor.h"

#include "platform/camera.h"
#include "platform/ui.h"

#include <algorithm>

// Projects the target's offset position to the screen and moves the UI object there; whenever it
// cannot be shown, scale drops to zero, which leaves the object active.
void ScreenAnchor::LateUpdate() {
    engine::Transform* anchor = target.get();
    if (!anchor) {
        // A target that was never set only hides the object; destruction needs one seen earlier.
        if (_hadTarget && destroyWithTarget) engine::Destroy(gameObject());
        transform().SetLocalScale(glm::vec3(0));
        return;
    }
    _hadTarget = true;
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    float scale = anchor->gameObject().activeInHierarchy() ? 1.0f : 0.0f;
    if (const engine::Transform* s = scaleFrom.get()) scale *= std::max(0.0f, s->localScale().x);
    if (!rect || !camera || !canvas || canvas->scaleFactor() <= 0) {
        transform().SetLocalScale(glm::vec3(0));
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(anchor->position() + worldOffset);
    if (screen.z <= 0) scale = 0;
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    // Screen pixels become canvas units: x 600 at scale factor 2 gives 300.
    rect->SetAnchoredPosition(glm::vec2(screen) / canvas->scaleFactor());
    transform().SetLocalScale(glm::vec3(scale));
}
