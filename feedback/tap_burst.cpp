// TapBurst: sparks at the tap, on press so the answer comes with the touch.
#include "feedback/tap_burst.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/ui.h"

#include <cmath>

// Awake builds one particle system that emits nothing by itself: zero rate, no loop, not played on
// awake. On a press outside the UI, LateUpdate moves this object to where the press ray meets a
// level plane at groundHeight and emits the sparks there.
void TapBurst::Awake() {
    auto& ps = gameObject().AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = engine::MinMax(0.3f, 0.45f);
    ps.main.startSpeed = engine::MinMax(2.5f, 4.5f);
    ps.main.startSize = engine::MinMax(0.16f, 0.28f);
    ps.main.startColorMin = engine::Color(1, 0.85f, 0.35f, 1);
    ps.main.startColorMax = engine::Color(1, 1, 1, 1);
    ps.main.drag = 4;
    ps.main.endSizeFactor = 0.3f;
    ps.main.maxParticles = 160;
    ps.emission.rateOverTime = 0;
    ps.shape.shape = engine::ParticleShape::Hemisphere;
    ps.shape.radius = 0.15f;
    _particles = &ps;
}

void TapBurst::LateUpdate() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->IsPointerOverGameObject()) return;
    engine::Camera* camera = engine::Camera::main();
    engine::ParticleSystem* ps = _particles.get();
    if (!camera || !ps) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // Written as a negated test so a NaN direction is refused too. A ray almost level with the
    // ground would divide by nearly zero below.
    if (!(std::abs(ray.direction.y) > 1e-4f)) return;
    // Distance along the ray to the plane: from y 10.15 with direction.y -0.5, (0.15 - 10.15) /
    // -0.5 = 20. Zero or less means the plane is not ahead of the ray.
    const float along = (groundHeight - ray.origin.y) / ray.direction.y;
    if (!(along > 0)) return;
    transform().SetPosition(ray.GetPoint(along));
    ps->Emit(sparks);
}
