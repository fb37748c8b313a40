// RailFraming: the camera placement of a rail for the current screen.
#include "scenes/rail_framing.h"

#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/spline_path.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "scenes/mesh_detail.h"
#include "train/rail.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Extent {
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{-std::numeric_limits<float>::max()};
    bool behind = false;
};

Extent Project(const std::vector<glm::vec3>& points, const glm::vec3& eye, const glm::mat3& axes,
               float tanHalf, float aspect) {
    Extent e;
    for (const glm::vec3& p : points) {
        const glm::vec3 v = p - eye;
        const float depth = glm::dot(v, axes[2]);
        if (depth < 0.5f) {
            e.behind = true;
            continue;
        }
        const glm::vec2 ndc(glm::dot(v, axes[0]) / (depth * tanHalf * aspect),
                            glm::dot(v, axes[1]) / (depth * tanHalf));
        e.lo = glm::min(e.lo, ndc);
        e.hi = glm::max(e.hi, ndc);
    }
    return e;
}

}  // namespace

glm::vec3 FitCamera(const std::vector<glm::vec3>& points, const glm::quat& rotation, float fieldOfView,
                    float aspect, const FreeBand& band) {
    if (points.empty() || !(aspect > 0)) return glm::vec3(0);
    glm::vec3 centre(0);
    for (const glm::vec3& p : points) centre += p;
    centre /= static_cast<float>(points.size());
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The band in normalised device coordinates.
    const glm::vec2 lo(-1 + 2 * band.side, 2 * band.bottom - 1);
    const glm::vec2 hi(1 - 2 * band.side, 2 * band.top - 1);
    const glm::vec2 bandCentre = (lo + hi) * 0.5f;
    const glm::vec2 bandSize = glm::max(hi - lo, glm::vec2(0.05f));

    // For a distance, slide the camera across its view until the bounds sit centred in the band.
    auto centred = [&](float distance) {
        glm::vec3 eye = centre - axes[2] * distance;
        for (int i = 0; i < 8; ++i) {
            const Extent e = Project(points, eye, axes, tanHalf, aspect);
            if (e.behind) break;
            const glm::vec2 off = (e.lo + e.hi) * 0.5f - bandCentre;
            const float depth = glm::dot(centre - eye, axes[2]);
            eye += axes[0] * (off.x * depth * tanHalf * aspect) + axes[1] * (off.y * depth * tanHalf);
        }
        return eye;
    };
    auto fits = [&](const glm::vec3& eye) {
        const Extent e = Project(points, eye, axes, tanHalf, aspect);
        const glm::vec2 size = e.hi - e.lo;
        return !e.behind && size.x <= bandSize.x && size.y <= bandSize.y;
    };
    float near = 0.5f, far = 1000.0f;
    if (!fits(centred(far))) return centred(far);
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (near + far);
        (fits(centred(mid)) ? far : near) = mid;
    }
    return centred(far);
}

void RailFraming::Awake() {
    Fit();
}

void RailFraming::LateUpdate() {
    const glm::ivec2 size(engine::Screen::width(), engine::Screen::height());
    if (size == _fittedFor) return;
    // A resized window: refit, and follow with the camera when it rests at this rail's placement.
    Rail* rail = GetComponent<Rail>();
    engine::Transform* cam = rail ? rail->camPos.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    const bool resting =
        cam && camera && glm::distance(camera->transform().position(), cam->position()) < 1e-3f;
    Fit();
    if (resting) {
        camera->transform().SetPosition(cam->position());
        camera->transform().SetRotation(cam->rotation());
    }
}

FreeBand RailFraming::Band() const {
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    FreeBand band;
    // Without the screen's own rects: a top bar and a panel scaled with the width, as the canvas is.
    float topBar = 200.0f / 1080.0f * width, panel = 440.0f / 1080.0f * width;
    if (engine::World* world = engine::World::Current()) {
        if (engine::GameObject* bar = world->Find("TopBar"))
            if (auto* rect = bar->GetComponent<engine::RectTransform>())
                topBar = height - rect->screenRect().min().y;
        if (engine::GameObject* buttons = world->Find("UpgradePanel"))
            if (auto* rect = buttons->GetComponent<engine::RectTransform>())
                panel = rect->screenRect().max().y;
    }
    band.bottom = std::clamp(panel / height + margin, 0.0f, 0.9f);
    band.top = std::clamp(1 - topBar / height - margin, band.bottom + 0.1f, 1.0f);
    band.side = margin;
    return band;
}

std::vector<glm::vec3> RailFraming::LoopPoints() const {
    std::vector<glm::vec3> points;
    Rail* rail = GetComponent<Rail>();
    engine::SplinePath* path = rail ? rail->path.get() : nullptr;
    if (!path || !path->IsValid()) return points;
    const int samples = 96;
    for (int i = 0; i < samples; ++i) {
        const double at = path->lengthAsDouble() * i / samples;
        const glm::vec3 local = path->GetLocalPointAtDistance(at);
        const glm::vec3 along = path->GetLocalDirectionAtDistance(at);
        const glm::vec3 across = glm::length(along) > 0
                                     ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), along)) * trackHalfWidth
                                     : glm::vec3(0);
        points.push_back(local + across);
        points.push_back(local - across);
        points.push_back(local + glm::vec3(0, trainHeight, 0));
    }
    return points;
}

void RailFraming::Fit() {
    _fittedFor = glm::ivec2(engine::Screen::width(), engine::Screen::height());
    Rail* rail = GetComponent<Rail>();
    engine::Transform* cam = rail ? rail->camPos.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    const std::vector<glm::vec3> points = LoopPoints();
    if (!cam || points.empty()) return;
    if (!_dataRotation) _dataRotation = cam->localRotation();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float aspect =
        static_cast<float>(std::max(1, _fittedFor.x)) / static_cast<float>(std::max(1, _fittedFor.y));
    const FreeBand band = Band();
    glm::vec3 centre(0);
    for (const glm::vec3& p : points) centre += p / static_cast<float>(points.size());
    // The data's view, or the same view from a quarter turn round: a long loop on a wide band (a tablet)
    // is seen from its side, where it comes out larger. The data's view wins unless the other is clearly
    // closer.
    glm::quat best = *_dataRotation;
    // The rail's placement is in its own space; the rail may be mid-growth, so fit without its scale.
    _fitted = FitCamera(points, best, fov, aspect, band);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * *_dataRotation;
    const glm::vec3 side = FitCamera(points, turned, fov, aspect, band);
    if (glm::distance(side, centre) < 0.85f * glm::distance(_fitted, centre)) {
        best = turned;
        _fitted = side;
    }
    cam->SetLocalRotation(best);
    cam->SetLocalPosition(_fitted);
    const float distance = glm::distance(_fitted, centre);
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    _pixelsPerUnit =
        distance > 0 ? static_cast<float>(std::max(1, _fittedFor.y)) / (2 * distance * tanHalf) : 0;
    // The train is about to ride this view: its parts take the detail the view can show.
    MeshDetail::ShowAll(transform().world(), _pixelsPerUnit);
}
