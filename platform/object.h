// Scene objects, components and weak references: the object model every game component lives in.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class World;
class Scene;
class GameObject;
class Transform;
class Collider;
class Behaviour;

// Shared by an object and every Ref to it; cleared when the object is really destroyed.
struct LifeToken {
    bool alive = true;
};

// An object's name: reads as a std::string; assigning one counts as a rename, so that look-ups by name
// can keep an index. Change a name by assigning a new one, not by editing it in place.
class ObjectName : public std::string {
public:
    ObjectName() = default;
    ObjectName(const ObjectName&) = delete;
    ObjectName& operator=(const ObjectName& other) { return *this = static_cast<const std::string&>(other); }
    ObjectName& operator=(const std::string& value) {
        std::string::operator=(value);
        ++renames;
        return *this;
    }
    ObjectName& operator=(std::string&& value) {
        std::string::operator=(std::move(value));
        ++renames;
        return *this;
    }
    ObjectName& operator=(const char* value) { return *this = std::string(value); }

    static inline std::uint64_t renames = 0;  // every assignment to any object's name
};

// Base of everything that lives in a scene: objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectName name;

    std::uint64_t GetInstanceID() const { return _id; }
    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }
    virtual std::string ToString() const { return name; }

protected:
    void MarkDead() { _life->alive = false; }

private:
    std::uint64_t _id;
    std::shared_ptr<LifeToken> _life;
};

// A weak reference to a scene object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = static_cast<const Object*>(target)->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (_life && _life->alive) ? _target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        _target = nullptr;
        _life.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeToken> _life;
};

// A piece of behaviour or data attached to a scene object.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;
    World& world() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::string ToString() const override;
    // This component as a behaviour, or null; fixed when it is attached.
    Behaviour* asBehaviour() const { return _asBehaviour; }
    // A UI element a press can land on: switching its object on or off changes what hit tests find.
    virtual bool takesPointer() const { return false; }

protected:
    // Set by UI components (RectTransform, Canvas): their object and everything under it is UI.
    bool _makesUINode = false;

private:
    friend class GameObject;
    GameObject* _owner = nullptr;
    Behaviour* _asBehaviour = nullptr;  // set on attach, so per-frame walks need no cast
};

// dynamic_cast<T*> of a component, remembered per dynamic type: the cast itself compares type names at
// every level of the hierarchy, and component look-ups run many times a frame. Offsets of a base in a
// type are fixed because no component class uses virtual inheritance.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    // Two ways per set, the address hashed: with one way and the low address bits, which types shared a
    // slot changed with every link, and two hot types sharing one fell back to the real cast every time.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    thread_local Slot slots[64][2];
    const std::type_info* type = &typeid(*component);
    auto* bytes = reinterpret_cast<char*>(component);
    const auto hash =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15u;
    Slot* set = slots[hash >> 58];
    for (int way = 0; way < 2; ++way)
        if (set[way].type == type)
            return set[way].offset == kNotA ? nullptr : reinterpret_cast<T*>(bytes + set[way].offset);
    T* cast = dynamic_cast<T*>(component);
    set[1] = set[0];
    set[0] = {type, cast ? reinterpret_cast<char*>(cast) - bytes : kNotA};
    return cast;
}

// Counts changes to the UI (objects at or under a RectTransform or a Canvas) so that layout and hit tests
// reuse their last result while nothing that feeds them changed. One count for the process: the UI lives
// on the main thread.
struct UIChanges {
    static inline std::uint64_t layout = 0;  // what places rects: the tree, positions, rect fields, canvases
    static inline std::uint64_t hits = 0;    // that, active and enabled states, and poses above hit targets
    static inline std::uint64_t look = 0;    // all of it, and the pose of anything
    static void Layout() {
        ++layout;
        Shown();
    }
    static void Shown() {
        ++hits;
        ++look;
    }
    static void Redrawn() { ++look; }  // seen differently, nothing a press can land on changed
    static void Pose(bool aboveHitTarget) {
        ++look;
        if (aboveHitTarget) ++hits;
    }
    // A UI transform moved: layout then redoes only that element, unless too many moved to list.
    static inline std::vector<const Transform*> moved;
    static void Moved(const Transform& t, bool aboveHitTarget) {
        if (moved.size() < 256)
            moved.push_back(&t);
        else
            ++layout;
        Pose(aboveHitTarget);
    }
};

class Routine;
struct RoutineHandle;

// The per-frame steps a behaviour may take, as bits.
inline constexpr std::uint8_t kUpdatePhase = 1, kLateUpdatePhase = 2, kFixedUpdatePhase = 4;

// A component with an enabled state and the engine's lifecycle calls. Game components derive from it.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines (see routine.h): started at once, resumed by the engine every frame, stopped with their owner.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the behaviour as having no such step, so the frame's phases stop visiting it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend struct Lifecycle;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;   // OnEnable delivered and OnDisable not yet
    std::uint8_t _idlePhases = 0;  // FramePhase bits of the steps this behaviour does not override
    // Its place in the world's list of every behaviour, and which build of that list gave it.
    std::uint32_t _order = 0, _orderBuilt = 0;
    void MarkIdle(std::uint8_t phase);
};

// Placement of a scene object: local position, rotation and scale relative to its parent.
class Transform : public Component {
public:
    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) { StorePosition(p); }
    void SetLocalRotation(const glm::quat& r) { StoreRotation(glm::normalize(r)); }
    void SetLocalScale(const glm::vec3& s) {
        if (_uiNode && s != _localScale) UIChanges::Pose(_aboveHitTarget);
        _localScale = s;
        _worldSerial = 0;
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);

    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about the local axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const;
    // Re-parenting keeps the world placement unless told otherwise. nullptr makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;

    // At or under a RectTransform or a Canvas: its changes count as UI changes.
    bool isUINode() const { return _uiNode; }
    // This transform and its ancestors carry a UI element that takes the pointer: turning or scaling them
    // moves what a hit test finds.
    void MarkAboveHitTarget();

private:
    friend class GameObject;
    void StorePosition(const glm::vec3& p) {
        if (_uiNode && p != _localPosition) UIChanges::Moved(*this, _aboveHitTarget);
        _localPosition = p;
        _worldSerial = 0;
    }
    void StoreRotation(const glm::quat& r) {
        if (_uiNode && r != _localRotation) UIChanges::Pose(_aboveHitTarget);
        _localRotation = r;
        _worldSerial = 0;
    }
    void MarkUISubtree();
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldInverse() const;

    // The last local-to-world matrix: valid while this transform is unchanged and it was made from the
    // parent's current one (each matrix made gets a new serial, so a moved ancestor shows below it).
    mutable glm::mat4 _world{1};
    mutable std::uint64_t _worldSerial = 0;  // 0: to be made
    mutable std::uint64_t _worldFromSerial = 0;
    mutable const Transform* _worldFrom = nullptr;

    // Once set, these stay: a stray count costs some work, a missed one a stale hit.
    bool _uiNode = false;
    bool _aboveHitTarget = false;
    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
};

glm::quat Euler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& rotation);

// A node of a scene: a name, a tag, an active state, a transform, children and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    // A new object in the active scene (or under `parent`, in the parent's scene).
    static GameObject& Create(const std::string& name, Transform* parent = nullptr);

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }
    Scene* scene() const;
    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend struct Lifecycle;
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached active state of this subtree from the parent's.
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    World* _world;
    Scene* _scene = nullptr;  // set on roots; children ask their root
    GameObject* _parent = nullptr;
    Transform* _transform;  // always the first component
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // every ancestor and this object active; kept by SetActive/SetParent
    bool _destroyRequested = false;
};

// Asked for every behaviour in every phase of every frame: inline.
inline bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject().activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}

// Destroys an object (with its children) or a component at the end of the frame, or after `delay` game
// seconds.
void Destroy(Object* target, float delay = 0.0f);
inline void Destroy(Object& target, float delay = 0.0f) {
    Destroy(&target, delay);
}

}  // namespace engine
