// Scene objects, components and transforms.
#include "platform/object.h"

#include "platform/routine.h"
#include "platform/world.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <sstream>

namespace engine {
namespace {

// Builds and edits the tree of scene objects and works out where each one is in the world. A
// parent owns its children and a scene owns its roots, so moving an object means handing its
// unique_ptr from one sibling list to another. Transforms store only local values and make world
// matrices on demand, using serial numbers to notice a changed ancestor. Edits to the tree or to
// active states refresh the cached flags, bump the UIChanges counters and tell the World, which is
// given the activation changes.
std::atomic<std::uint64_t> g_nextId{1};

std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& object);

// Something in the object or its active children that a press can land on.
bool HoldsPointerTarget(const GameObject& object) {
    for (auto& c : object.components())
        if (c->takesPointer()) return true;
    // Inactive children are skipped, but the object's own state is not tested, so SetActive() gets
    // the same answer when switching it on or off.
    for (auto& child : object.children())
        if (child->activeSelf() && HoldsPointerTarget(*child)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Object

Object::Object() : _id(g_nextId++), _life(std::make_shared<LifeToken>()) {}
Object::~Object() {
    // Refs share the token, which outlives the object, so they read as empty from here on without
    // touching freed memory.
    _life->alive = false;
}

// ---------------------------------------------------------------------------------------------------------
// Component

Transform& Component::transform() const {
    return _owner->transform();
}
const std::string& Component::tag() const {
    return _owner->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return _owner->tag == t;
}
World& Component::world() const {
    return _owner->world();
}
std::string Component::ToString() const {
    // A component that is not attached yet has no owner and answers with its own name.
    return _owner ? _owner->name : name;
}

// ---------------------------------------------------------------------------------------------------------
// Behaviour

Behaviour::~Behaviour() = default;

// Running this default is how a missing override is noticed: the first call sets the phase's bit.
// An override that calls this base version marks itself idle as well.
void Behaviour::Update() {
    MarkIdle(kUpdatePhase);
}
void Behaviour::LateUpdate() {
    MarkIdle(kLateUpdatePhase);
}
void Behaviour::FixedUpdate() {
    MarkIdle(kFixedUpdatePhase);
}
void Behaviour::MarkIdle(std::uint8_t phase) {
    // Once the bit is set, further calls leave the world's behaviour list alone instead of
    // invalidating it every frame.
    if (_idlePhases & phase) return;
    _idlePhases |= phase;
    world().InvalidateBehaviours();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (transform().isUINode()) UIChanges::Shown();
    // Before waking, or under an inactive object, only the flag changes. Attach() reads the flag
    // again after waking the behaviour.
    if (!_awoken || !gameObject().activeInHierarchy()) return;
    if (enabled)
        Lifecycle::Enable(*this);
    else
        Lifecycle::Disable(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Euler angles: z first, then x, then y, as mainstream engines apply them.

glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // In a quaternion product the rightmost factor acts first, so z is written last.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Yields the same rotation as the angles given to Euler(), but not always the same numbers,
// because x is extracted within -90 to 90 before wrapping. For example, (100, 0, 0) comes back as
// about (80, 180, 180).
glm::vec3 ToEuler(const glm::quat& q) {
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Wraps into 0 up to but not including 360, so -90 becomes 270. A tiny negative angle can
    // round to exactly 360 when 360 is added; the second loop then takes it to 0.
    for (int i = 0; i < 3; ++i) {
        while (deg[i] < 0) deg[i] += 360.0f;
        while (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

// ---------------------------------------------------------------------------------------------------------
// Transform

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

namespace {
// Incremented before each use, so no finished matrix gets 0, the value that means "to be made".
std::uint64_t g_worldSerial = 0;
}

const glm::mat4& Transform::WorldMatrix() const {
    const Transform* p = parent();
    // The parent is brought up to date first, up to the root, so its serial can be trusted in the
    // comparison below. If a grandparent is rebuilt with serial 12 while the parent was made from
    // 7, the parent is rebuilt with 13, and this transform then sees that change too.
    const glm::mat4* parentWorld = p ? &p->WorldMatrix() : nullptr;
    // Both parent and serial must match: the pointer catches re-parenting, the serial a moved
    // ancestor. Serials are not reused, so a new parent at a freed parent's address cannot match.
    if (_worldSerial && _worldFrom == p && (!p || _worldFromSerial == p->_worldSerial)) return _world;
    // Read from right to left: scale, then rotate, then translate.
    const glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1), _localScale);
    _world = parentWorld ? *parentWorld * local : local;
    _worldFrom = p;
    _worldFromSerial = p ? p->_worldSerial : 0;
    _worldSerial = ++g_worldSerial;
    return _world;
}

const glm::mat4& Transform::WorldInverse() const {
    // Things moved in world space under a few shared parents (texts, icons) ask for the same parents'
    // inverses many times a frame. A serial names one matrix for good, so a hit is the same inverse.
    struct Entry {
        const Transform* of = nullptr;
        std::uint64_t serial = 0;
        glm::mat4 inverse{1};
    };
    static thread_local Entry cache[4];
    // Must come before the cache test, since it refreshes _worldSerial.
    const glm::mat4& world = WorldMatrix();
    // Picks one of four slots from address bits above the low six. Transforms that share a slot
    // overwrite each other, so the returned reference holds only until the next call on this
    // thread; callers use or copy it at once.
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(this) >> 6) & 3];
    if (e.of != this || e.serial != _worldSerial) e = {this, _worldSerial, glm::inverse(world)};
    return e.inverse;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return WorldInverse();
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * _localRotation;
    return _localRotation;
}

// Multiplies scales axis by axis and ignores rotation, so it is exact only while the rotations
// keep the axes aligned or the scales are uniform. Under a parent scaled (2, 1, 1), a child turned
// 90 degrees about z reports (2, 1, 1), though its y axis is the stretched one.
glm::vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return p->lossyScale() * _localScale;
    return _localScale;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    if (Transform* p = parent())
        StorePosition(p->InverseTransformPoint(worldPosition));
    else
        StorePosition(worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    if (Transform* p = parent())
        StoreRotation(glm::normalize(glm::inverse(p->rotation()) * worldRotation));
    else
        StoreRotation(glm::normalize(worldRotation));
}

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(_localRotation);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Euler(degrees));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    StoreRotation(Euler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldInverse() * glm::vec4(world, 1));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    // Uses rotation alone: scale and position have no effect, and the length is kept.
    return rotation() * local;
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's. Normalizing keeps rounding errors from building up over many calls.
    StoreRotation(glm::normalize(_localRotation * Euler(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would store NaN in the rotation.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +z at the target, matching forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self.parent()) return;
    for (GameObject* a = target; a; a = a->parent())
        if (a == &self) return;  // would make a cycle

    // These values depend on the ancestors, so they are read before the object is detached. So is
    // the scene, which scene() finds through the root.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();
    Scene* scene = self.scene();

    auto& from = SiblingList(self);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    assert(it != from.end());
    // Ownership is taken out of the list before the erase, which would otherwise destroy the
    // object. `self` stays valid, since only the pointer moves.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    if (target) {
        self._parent = target;
        // Only roots hold a scene pointer; a child finds its scene through its root.
        self._scene = nullptr;
        target->_children.push_back(std::move(owned));
    } else {
        self._parent = nullptr;
        self._scene = scene;
        scene->_roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1);
        glm::vec3 scale;
        // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale cannot
        // be undone, so that axis becomes 0 instead of dividing by zero.
        for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
        SetLocalScale(scale);
    }
    if (target && target->transform()._uiNode) MarkUISubtree();
    if (_uiNode) UIChanges::Layout();

    self.world().InvalidateBehaviours();
    // Flags in the whole subtree are settled before the world is told. Moving between two active
    // parents triggers neither call below; moving from an active one to an inactive one counts as
    // a deactivation.
    self.RefreshActiveInHierarchy();
    const bool nowActive = self.activeInHierarchy();
    if (wasActive && !nowActive) self.world().OnHierarchyDeactivated(self);
    if (!wasActive && nowActive) self.world().OnHierarchyActivated(self);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& kids = gameObject().children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[static_cast<std::size_t>(index)]->transform();
}

// Children with the same name are tried in turn: if two are called "a" and only the second holds
// "b", "a/b" still finds it. Inactive children are found too.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& child : gameObject().children()) {
        if (std::string_view(child->name) != head) continue;
        if (slash == std::string::npos) return &child->transform();
        if (Transform* t = child->transform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(gameObject());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &gameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(gameObject());
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // The index counts positions after the object is taken out. With four siblings, moving the
    // first to 9 clamps to 3; the erase leaves three, and inserting at 3 appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    gameObject().world().InvalidateBehaviours();
    if (_uiNode) UIChanges::Shown();
}

void Transform::MarkAboveHitTarget() {
    for (Transform* t = this; t && !t->_aboveHitTarget; t = t->parent()) t->_aboveHitTarget = true;
}

void Transform::MarkUISubtree() {
    _uiNode = true;
    for (auto& child : gameObject().children()) child->transform().MarkUISubtree();
}

// The walk starts at the object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (o == &other.gameObject()) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// GameObject

namespace {
// The accessors give read-only lists; the casts let this file move and reorder the owning
// pointers. An object without a parent must be in a scene, so this cannot be called on one that is
// halfway through a move.
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& object) {
    if (GameObject* p = object.parent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(p->children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(object.scene()->roots());
}
}  // namespace

GameObject::GameObject(World& world, std::string objectName) : _world(&world) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    t->_owner = this;
    _transform = t.get();
    // Added directly, not through Attach(), which already needs _transform. This also keeps the
    // transform the first component.
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    _world->InvalidateBehaviours();
    // Members are destroyed after this body, so the transform can still be read here.
    if (_transform->_uiNode) UIChanges::Layout();
}

GameObject& GameObject::Create(const std::string& objectName, Transform* parent) {
    World* world = World::Current();
    assert(world && "no current world");
    // The constructor is private, which rules out std::make_unique.
    auto owned = std::unique_ptr<GameObject>(new GameObject(*world, objectName));
    GameObject& self = *owned;
    world->InvalidateBehaviours();
    if (parent) {
        self._parent = &parent->gameObject();
        // A new object is active itself and has no children, so the parent's cached state is the
        // right one and no refresh is needed.
        self._activeInHierarchy = self._parent->_activeInHierarchy;
        self._parent->_children.push_back(std::move(owned));
        if (parent->_uiNode) {
            self._transform->_uiNode = true;
            UIChanges::Layout();
        }
    } else {
        Scene& scene = world->SceneForNewObjects();
        self._scene = &scene;
        scene._roots.push_back(std::move(owned));
    }
    return self;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_scene;
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return;  // the subtree below already agrees
    _activeInHierarchy = now;
    _world->OnActivityFlipped(*this, now);
    // Children read this object's flag, so it is set before the recursion. A child switched off
    // itself stays inactive either way, and its subtree is not visited.
    for (auto& child : _children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool parentActive = !_parent || _parent->activeInHierarchy();
    _activeSelf = active;
    // Pooled icons and labels come and go many times a second; hit tests need redoing only for targets.
    if (_transform->_uiNode) {
        if (HoldsPointerTarget(*this))
            UIChanges::Shown();
        else
            UIChanges::Redrawn();
    }
    RefreshActiveInHierarchy();
    // Under an inactive parent the object was and stays inactive in the hierarchy, so there is no
    // activation change to report.
    if (!parentActive) return;
    if (active)
        _world->OnHierarchyActivated(*this);
    else
        _world->OnHierarchyDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_owner = this;
    Component* raw = component.get();
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    raw->_asBehaviour = behaviour;
    _components.push_back(std::move(component));
    if (behaviour) _world->InvalidateBehaviours();
    // Marking comes before the layout check, so that attaching the component that makes this
    // object UI counts as a layout change itself.
    if (raw->_makesUINode) _transform->MarkUISubtree();
    if (_transform->_uiNode) UIChanges::Layout();
    if (!behaviour || !activeInHierarchy()) return;
    // During an awake batch the behaviour is queued with the world instead of being woken here.
    if (_world->inAwakeBatch()) {
        _world->QueueAwake(*behaviour);
        return;
    }
    Lifecycle::Awaken(*behaviour);
    // Waking can run game code that disables the behaviour, deactivates its object or marks it
    // dead, so all three are checked afterwards.
    if (behaviour->enabled() && activeInHierarchy() && behaviour->IsAlive()) Lifecycle::Enable(*behaviour);
}

// Only files a request with the current world; with no current world, or for a null or dead
// target, nothing happens. The target's memory must still exist, because IsAlive() reads it; a
// Ref's get() gives null once the target is gone.
void Destroy(Object* target, float delay) {
    if (!target || !target->IsAlive()) return;
    if (World* world = World::Current()) world->RequestDestroy(target, delay);
}

}  // namespace engine
