// Trigger volumes on tagged objects, swept contact detection per physics step, and ray casts.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class PhysicsWorld;
struct Ray;

// Where a collider's object stood at one instant; the physics step sweeps between two of these.
struct ColliderPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
};

// A trigger volume in its object's local space. Contacts are reported to every enabled behaviour of the
// two objects through OnTriggerEnter / OnTriggerExit.
class Collider : public Behaviour {
public:
    enum class Shape { Box, Sphere };

    // The volume placed in world space at one instant: what the physics step compares.
    struct Volume {
        Shape shape = Shape::Box;
        glm::vec3 center{0};
        glm::mat3 axes{1};  // box axes as columns
        glm::vec3 half{0};  // box half extents
        float radius = 0;   // sphere radius
    };

    Collider();
    ~Collider() override;

    // Every volume in this game is a trigger, so that is the default; a pair reports when either one is.
    bool isTrigger = true;

    virtual Shape shape() const = 0;

    // The next physics step starts its sweep at the current placement, so a deliberate jump (a rail change,
    // a respawn) does not report everything between the old and the new place.
    void SkipSweep() { _sweepValid = false; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;
    ColliderPose _previous;
    // The volume at _previous and the local shape it was made from: the next step starts from it unless
    // the shape changed since.
    Volume _previousVolume;
    glm::vec3 _previousCenter{0}, _previousExtent{0};
    bool _sweepValid = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};
    Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
public:
    glm::vec3 center{0};
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
};

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

// The per-world trigger simulation. World calls Step once per fixed step, after every FixedUpdate.
class PhysicsWorld {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(World& world);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~0) const;
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       int layerMask = ~0) const;

    glm::vec3 gravity{0, -9.81f, 0};

    std::size_t colliderCount() const { return _colliders.size(); }
    std::size_t contactCount() const { return _contacts.size(); }

private:
    friend class Collider;
    struct Contact {
        Ref<Collider> a, b;
    };
    void Register(Collider& c) { _colliders.push_back(&c); }
    void Unregister(Collider& c);

    std::vector<Collider*> _colliders;
    std::map<std::pair<std::uint64_t, std::uint64_t>, Contact> _contacts;  // keyed by (lower id, higher id)
};

// Physics queries for game code, on the current world.
struct Physics {
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~0);
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~0);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = ~0);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace engine
