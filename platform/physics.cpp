// Trigger contacts swept over each physics step, and ray casts against the trigger volumes.
#include "platform/physics.h"

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The smallest move of the sweep search, for volumes with no thickness.
constexpr float kContactSlop = 1e-4f;
// A pair that grazes another for longer than this many search steps is treated as not touching.
constexpr int kMaxSearchSteps = 4096;

using Volume = Collider::Volume;

struct Aabb {
    glm::vec3 min{0}, max{0};
    void Add(const Aabb& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
};

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

ColliderPose CurrentPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.position(), t.rotation(), t.lossyScale()};
}

ColliderPose Mix(const ColliderPose& a, const ColliderPose& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return {glm::mix(a.position, b.position, t), glm::normalize(glm::slerp(a.rotation, b.rotation, t)),
            glm::mix(a.scale, b.scale, t)};
}

Volume MakeVolume(const Collider& c, const ColliderPose& pose) {
    Volume v;
    v.shape = c.shape();
    if (v.shape == Collider::Shape::Box) {
        const auto& box = static_cast<const BoxCollider&>(c);
        v.center = pose.position + pose.rotation * (pose.scale * box.center);
        v.axes = glm::mat3_cast(pose.rotation);
        v.half = glm::abs(pose.scale * box.size) * 0.5f;
    } else {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        v.center = pose.position + pose.rotation * (pose.scale * sphere.center);
        v.radius = std::abs(sphere.radius) * MaxAbs(pose.scale);
    }
    return v;
}

Aabb BoundsOf(const Volume& v) {
    glm::vec3 e;
    if (v.shape == Collider::Shape::Sphere) {
        e = glm::vec3(v.radius);
    } else {
        const glm::mat3 absAxes(glm::abs(v.axes[0]), glm::abs(v.axes[1]), glm::abs(v.axes[2]));
        e = absAxes * v.half;
    }
    return {v.center - e, v.center + e};
}

// The local shape a volume is made from: centre, and size or radius.
struct LocalShape {
    glm::vec3 center{0}, extent{0};
    bool operator==(const LocalShape&) const = default;
};

LocalShape LocalShapeOf(const Collider& c) {
    if (c.shape() == Collider::Shape::Box) {
        const auto& box = static_cast<const BoxCollider&>(c);
        return {box.center, box.size};
    }
    const auto& sphere = static_cast<const SphereCollider&>(c);
    return {sphere.center, glm::vec3(sphere.radius, 0, 0)};
}

// The volume's extent from its object's origin, per local axis, before scaling.
glm::vec3 LocalReach(const Collider& c) {
    if (c.shape() == Collider::Shape::Box) {
        const auto& box = static_cast<const BoxCollider&>(c);
        return glm::abs(box.center) + glm::abs(box.size) * 0.5f;
    }
    const auto& sphere = static_cast<const SphereCollider&>(c);
    return glm::abs(sphere.center) + glm::vec3(std::abs(sphere.radius));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return 2.0f * std::acos(d);
}

// Upper bound on how far any point of the volume moves over the whole step (t from 0 to 1) relative to its
// object's origin, by turning and scaling. The origin's own straight move is counted per pair, relative to
// the other volume's, so a train of volumes moving together costs next to nothing.
float TurnAndScaleBound(const Collider& c, const ColliderPose& from, const ColliderPose& to, float angle) {
    const glm::vec3 reach = LocalReach(c);
    const glm::vec3 largest = glm::max(glm::abs(from.scale), glm::abs(to.scale));
    return angle * glm::length(largest * reach) + glm::length(glm::abs(to.scale - from.scale) * reach);
}

float SmallestExtent(const Volume& v) {
    if (v.shape == Collider::Shape::Sphere) return 2 * v.radius;
    return 2 * std::min({v.half.x, v.half.y, v.half.z});
}

// A lower bound on the distance between two volumes; zero or less means they overlap.
float Separation(const Volume& a, const Volume& b) {
    using S = Collider::Shape;
    if (a.shape == S::Sphere && b.shape == S::Sphere)
        return glm::length(a.center - b.center) - a.radius - b.radius;
    if (a.shape == S::Sphere) return Separation(b, a);
    if (b.shape == S::Sphere) {
        const glm::vec3 local = glm::transpose(a.axes) * (b.center - a.center);
        const glm::vec3 closest = glm::clamp(local, -a.half, a.half);
        return glm::length(local - closest) - b.radius;
    }
    // Boxes: the largest gap along the fifteen separating axis candidates, worked out in a's frame. A gap
    // along any axis never exceeds the true distance, so this is a valid lower bound even far apart.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]);
        }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 T(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const glm::vec3& ha = a.half;
    const glm::vec3& hb = b.half;
    float best = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        best = std::max(best, std::abs(T[i]) - ha[i] - rb);
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const float dist = std::abs(T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j]);
        best = std::max(best, dist - ra - hb[j]);
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const float norm2 = 1.0f - R[i][j] * R[i][j];
            if (norm2 < 1e-10f) continue;  // parallel edges: the face axes already cover them
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            const float dist = std::abs(T[i2] * R[i1][j] - T[i1] * R[i2][j]);
            best = std::max(best, (dist - ra - rb) / std::sqrt(norm2));
        }
    }
    return best;
}

// One candidate pair during a step: both colliders' placements at the start and end of the step.
struct Sweep {
    const Collider* a;
    const Collider* b;
    ColliderPose a0, a1, b0, b1;
    float speed;   // bound on how fast the gap between them can shrink, per unit of step time
    float stride;  // the furthest one search move may carry them relative to each other
    // Both volumes at the ends of the step, made once per step: most pairs are decided there.
    const Volume *va0, *va1, *vb0, *vb1;

    float SeparationAt(float t) const {
        if (t <= 0) return Separation(*va0, *vb0);
        if (t >= 1) return Separation(*va1, *vb1);
        return Separation(MakeVolume(*a, Mix(a0, a1, t)), MakeVolume(*b, Mix(b0, b1, t)));
    }

    // The first instant from `from` towards `to` at which the volumes touch, or a negative value. Each move
    // is no longer than the current gap allows (conservative advance), so no contact in between is skipped,
    // except that near contact it may move a quarter of the smaller volume's thinnest extent: a volume can
    // then only graze unseen, never pass through.
    float FindContact(float from, float to) const {
        float t = from;
        const float direction = to >= from ? 1.0f : -1.0f;
        for (int i = 0; i < kMaxSearchSteps; ++i) {
            const float gap = SeparationAt(t);
            if (gap <= 0) return t;
            if (t == to || speed <= 0) return -1;
            const float advance = std::max(gap, stride) / speed;
            t = direction > 0 ? std::min(to, t + advance) : std::max(to, t - advance);
        }
        return -1;
    }
};

struct Participant {
    Collider* collider;
    ColliderPose from, to;
    float turn;
    Aabb swept;
    Volume v0, v1;       // at the start and the end of the step
    float thinnest = 0;  // of the volume at the end of the step
};

bool Takes(const Collider& c) {
    if (!c.IsAlive() || !c.isActiveAndEnabled()) return false;
    Scene* s = c.gameObject().scene();
    return s && s->isLoaded();
}

std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider& a, const Collider& b) {
    const auto x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

struct TriggerEvent {
    float time;
    bool enter;
    Ref<Collider> a, b;
};

void Deliver(const TriggerEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // A collider switched off by an earlier callback of this step ends its contacts silently.
    if (!a || !b || !Takes(*a) || !Takes(*b)) return;
    auto send = [&](Collider& self, const Ref<Collider>& otherRef) {
        std::vector<Ref<Behaviour>> targets;
        for (auto& comp : self.gameObject().components())
            if (Behaviour* beh = comp->asBehaviour()) targets.emplace_back(beh);
        for (auto& ref : targets) {
            Behaviour* beh = ref.get();
            Collider* other = otherRef.get();
            if (!beh || !other || !beh->isActiveAndEnabled()) continue;
            if (e.enter)
                Lifecycle::TriggerEnter(*beh, *other);
            else
                Lifecycle::TriggerExit(*beh, *other);
        }
    };
    send(*a, e.b);
    if (e.b && e.a) send(*e.b.get(), e.a);
}

bool RayVolume(const Volume& v, const glm::vec3& origin, const glm::vec3& dir, float& distance,
               glm::vec3& normal) {
    if (v.shape == Collider::Shape::Sphere) {
        const glm::vec3 m = origin - v.center;
        const float b = glm::dot(m, dir);
        const float c = glm::dot(m, m) - v.radius * v.radius;
        if (c <= 0) return false;  // starting inside a volume is not a hit
        const float disc = b * b - c;
        if (disc < 0) return false;
        const float t = -b - std::sqrt(disc);
        if (t < 0) return false;
        distance = t;
        const glm::vec3 n = origin + dir * t - v.center;
        normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
        return true;
    }
    const glm::mat3 toLocal = glm::transpose(v.axes);
    const glm::vec3 o = toLocal * (origin - v.center);
    const glm::vec3 d = toLocal * dir;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -v.half[i] || o[i] > v.half[i]) return false;
            continue;
        }
        float t1 = (-v.half[i] - o[i]) / d[i];
        float t2 = (v.half[i] - o[i]) / d[i];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear <= 0) return false;  // behind, or the origin is inside
    distance = tNear;
    normal = v.axes[nearAxis] * nearSign;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Collider

Collider::Collider() {
    if (World* w = World::Current()) {
        _physics = &w->physics();
        _physics->Register(*this);
    }
}

Collider::~Collider() {
    if (_physics) _physics->Unregister(*this);
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders) c->_physics = nullptr;
}

void PhysicsWorld::Unregister(Collider& c) {
    std::erase(_colliders, &c);
}

// Contact policy: a pair ends silently (no exit) when either collider is disabled, its object deactivated
// or destroyed, as mainstream engines do; re-enabling it while still overlapping reports a fresh enter.
void PhysicsWorld::Step(World&) {
    // Scratch kept between steps: a step allocates nothing once the lists have grown. Nothing below uses
    // them once the callbacks run, so a step started from a callback (of another world) is safe.
    static thread_local std::vector<Participant> parts;
    static thread_local std::vector<std::size_t> order;
    static thread_local std::vector<std::pair<std::size_t, std::size_t>> candidates;
    static thread_local std::vector<std::pair<const Collider*, std::size_t>> index;
    // Participants past `count` are left over from earlier steps and overwritten in place: a participant
    // is a few hundred bytes, not worth clearing first.
    std::size_t count = 0;
    for (Collider* c : _colliders) {
        if (!Takes(*c)) {
            c->_sweepValid = false;
            continue;
        }
        if (count == parts.size()) parts.emplace_back();
        Participant& p = parts[count++];
        p.collider = c;
        p.to = CurrentPose(*c);
        const LocalShape shape = LocalShapeOf(*c);
        const bool resumed = c->_sweepValid;
        p.from = resumed ? c->_previous : p.to;
        const float angle = AngleBetween(p.from.rotation, p.to.rotation);
        p.turn = TurnAndScaleBound(*c, p.from, p.to, angle);
        p.v1 = MakeVolume(*c, p.to);
        // The last step ended where this one starts; its volume stands unless the shape changed.
        if (!resumed)
            p.v0 = p.v1;
        else if (shape == LocalShape{c->_previousCenter, c->_previousExtent})
            p.v0 = c->_previousVolume;
        else
            p.v0 = MakeVolume(*c, p.from);
        const Volume &v0 = p.v0, &v1 = p.v1;
        p.thinnest = SmallestExtent(v1);
        if (angle > 1e-6f) {
            // While turning, every point stays within reach of the object's origin, which moves straight.
            const glm::vec3 largest = glm::max(glm::abs(p.from.scale), glm::abs(p.to.scale));
            const float r = glm::length(largest * LocalReach(*c));
            p.swept = {glm::min(p.from.position, p.to.position) - r,
                       glm::max(p.from.position, p.to.position) + r};
        } else {
            // Without turning, the bounds move and grow linearly, so the two ends enclose the step.
            p.swept = BoundsOf(v0);
            p.swept.Add(BoundsOf(v1));
        }
        c->_previous = p.to;
        c->_previousVolume = p.v1;
        c->_previousCenter = shape.center;
        c->_previousExtent = shape.extent;
        c->_sweepValid = true;
    }

    std::erase_if(_contacts, [](const auto& entry) {
        const Collider* a = entry.second.a.get();
        const Collider* b = entry.second.b.get();
        return !a || !b || !Takes(*a) || !Takes(*b);
    });

    // Broad phase: sweep and prune along x over the swept bounds.
    order.resize(count);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return parts[x].swept.min.x < parts[y].swept.min.x; });
    candidates.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Participant& p = parts[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const Participant& q = parts[order[j]];
            if (q.swept.min.x > p.swept.max.x) break;
            if (q.swept.min.y > p.swept.max.y || p.swept.min.y > q.swept.max.y) continue;
            if (q.swept.min.z > p.swept.max.z || p.swept.min.z > q.swept.max.z) continue;
            candidates.emplace_back(std::min(order[i], order[j]), std::max(order[i], order[j]));
        }
    }
    // Pairs in contact are always examined, so an exit is never lost to loose bounds.
    if (!_contacts.empty()) {
        index.clear();
        for (std::size_t i = 0; i < count; ++i) index.emplace_back(parts[i].collider, i);
        std::sort(index.begin(), index.end());
        auto find = [](const Collider* c) -> const std::size_t* {
            auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(c, std::size_t{0}));
            return it != index.end() && it->first == c ? &it->second : nullptr;
        };
        for (auto& [key, contact] : _contacts) {
            const std::size_t *ia = find(contact.a.get()), *ib = find(contact.b.get());
            if (!ia || !ib) continue;
            candidates.emplace_back(std::min(*ia, *ib), std::max(*ia, *ib));
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<TriggerEvent> events;
    for (auto [i, j] : candidates) {
        const Participant& p = parts[i];
        const Participant& q = parts[j];
        if (&p.collider->gameObject() == &q.collider->gameObject()) continue;
        if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
        const auto key = PairKey(*p.collider, *q.collider);
        const bool was = _contacts.count(key) > 0;
        const float speed =
            glm::length((q.to.position - q.from.position) - (p.to.position - p.from.position)) + p.turn +
            q.turn;
        const float stride = std::max(kContactSlop, 0.25f * std::min(p.thinnest, q.thinnest));
        const Sweep sweep{p.collider, q.collider, p.from, p.to,  q.from, q.to,
                          speed,      stride,     &p.v0,  &p.v1, &q.v0,  &q.v1};
        const bool now = sweep.SeparationAt(1) <= 0;
        if (was && now) continue;
        if (!was) {
            float enter = sweep.FindContact(0, 1);
            if (enter < 0) {
                if (!now) continue;
                enter = 1;
            }
            // Made only for pairs that report: each reference costs a shared count.
            Ref<Collider> ra(p.collider), rb(q.collider);
            events.push_back({enter, true, ra, rb});
            if (now) {
                _contacts[key] = {ra, rb};
            } else {
                // Passed right through within the step.
                const float last = sweep.FindContact(1, enter);
                events.push_back({std::max(enter, last), false, ra, rb});
            }
        } else {
            const float last = sweep.FindContact(1, 0);
            events.push_back(
                {std::max(0.0f, last), false, Ref<Collider>(p.collider), Ref<Collider>(q.collider)});
            _contacts.erase(key);
        }
    }

    // Deliver in the order the contacts happened; the contact table is already final, so callbacks that
    // add, disable or destroy colliders only affect later steps.
    std::stable_sort(events.begin(), events.end(),
                     [](const TriggerEvent& x, const TriggerEvent& y) { return x.time < y.time; });
    for (const TriggerEvent& e : events) Deliver(e);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) const {
    auto all = RaycastAll(origin, direction, maxDistance, layerMask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    if (!std::isfinite(len) || len <= 0 || std::isnan(maxDistance) || maxDistance < 0) return hits;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return hits;
    const glm::vec3 dir = direction / len;
    for (Collider* c : _colliders) {
        if (!Takes(*c)) continue;
        const int layer = c->gameObject().layer;
        if (layer >= 0 && layer < 32 && !(layerMask & (1 << layer))) continue;
        float distance = 0;
        glm::vec3 normal{0};
        if (!RayVolume(MakeVolume(*c, CurrentPose(*c)), origin, dir, distance, normal)) continue;
        if (distance > maxDistance) continue;
        hits.push_back({Ref<Collider>(c), origin + dir * distance, normal, distance});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

// ---------------------------------------------------------------------------------------------------------
// Physics

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    World* w = World::Current();
    return w && w->physics().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask) {
    World* w = World::Current();
    if (!w) return {};
    return w->physics().RaycastAll(origin, direction, maxDistance, layerMask);
}

glm::vec3 Physics::gravity() {
    World* w = World::Current();
    return w ? w->physics().gravity : glm::vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (World* w = World::Current()) w->physics().gravity = g;
}

}  // namespace engine
