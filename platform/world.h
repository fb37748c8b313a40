// The engine instance: loaded scenes, the frame loop, clocks and the per-world services.
#pragma once

#include "platform/event.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class RoutineScheduler;
class TweenManager;
class PhysicsWorld;
class Dispatcher;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to. The newest world becomes current; destroying it clears the slot.
    static World* Current();
    void MakeCurrent();

    // One frame: scene activations, fixed steps, Start/Update, routines, tweens, LateUpdate, destroys.
    void Step(float frameSeconds);
    void StepFor(float seconds, float frameSeconds);
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    Scene& CreateScene(const std::string& name);  // an empty scene, loaded at once beside the others
    Scene* LoadScene(const std::string& name);    // single mode, at once
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Event<Scene&> sceneLoaded;
    Scene* activeScene() const { return _activeScene; }
    Scene& persistentScene() { return *_persistent; }
    std::vector<Scene*> loadedScenes() const;  // the persistent scene first, then in load order
    Scene* GetSceneByName(const std::string& name) const;
    void DontDestroyOnLoad(GameObject& object);

    // Look-ups over active objects of the loaded scenes.
    template <class T>
    T* FindFirstObjectOfType() const {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            for (Behaviour* b : BehavioursOfType<T>())
                if (b->gameObject().activeInHierarchy()) return ComponentCast<T>(b);
            return nullptr;
        }
        for (Scene* s : loadedScenes())
            for (auto& root : s->roots())
                if (auto* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // The cached list is in the same order as a walk of the active tree, without the walk.
            for (Behaviour* b : BehavioursOfType<T>())
                if (b->gameObject().activeInHierarchy()) out.push_back(ComponentCast<T>(b));
            return out;
        }
        for (Scene* s : loadedScenes())
            for (auto& root : s->roots())
                for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
        return out;
    }
    GameObject* Find(std::string_view objectName) const;  // first active object with that name
    // Every object of the loaded scenes with that name, active or not, in scene order.
    const std::vector<GameObject*>& NamedObjects(std::string_view objectName) const;
    GameObject* FindWithTag(const std::string& tag) const;

    // App state notifications, delivered to every active behaviour.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool quitRequested() const { return _quitRequested; }

    // Whether anything shows this world's frames. A headless run shows none, so work that only changes
    // what is seen (particles, poses) may skip itself; nothing that plays may depend on it.
    bool drawn() const { return _drawn; }
    void SetDrawn(bool drawn);

    RoutineScheduler& routines() { return *_routines; }
    TweenManager& tweens() { return *_tweens; }
    PhysicsWorld& physics() { return *_physics; }
    Dispatcher& dispatcher() { return *_dispatcher; }

    // Internal: the scene new objects go to, the awake batch, deferred destroys.
    Scene& SceneForNewObjects();
    void BeginAwakeBatch() { ++_awakeBatchDepth; }
    void EndAwakeBatch();
    bool inAwakeBatch() const { return _awakeBatchDepth > 0; }
    void QueueAwake(Behaviour& b) { _pendingAwake.push_back(Ref<Behaviour>(b)); }
    void RequestDestroy(Object* target, float delay);
    void OnHierarchyActivated(GameObject& object);
    void OnHierarchyDeactivated(GameObject& object);
    void ForEachBehaviour(const std::function<void(Behaviour&)>& visit, bool includeInactive = false) const;
    // Every behaviour of the loaded scenes in scene order, active or not; rebuilt only after the object
    // tree or the set of loaded scenes changed, so the per-frame phases walk no tree.
    const std::vector<Behaviour*>& AllBehaviours() const;
    // The part of AllBehaviours that are a T, kept with it.
    template <class T>
    const std::vector<Behaviour*>& BehavioursOfType() const {
        return BehavioursOfType(typeid(T), [](Behaviour* b) { return ComponentCast<T>(b) != nullptr; });
    }
    const std::vector<Behaviour*>& BehavioursOfType(const std::type_info& type,
                                                    bool (*isA)(Behaviour*)) const;
    void InvalidateBehaviours() {
        _behavioursValid = _phasesValid = _namesValid = false;
        ++_treeChanges;
    }
    // Changes whenever the tree or a name changed, in any world: what NamedObjects or a walk by names
    // answered at one stamp holds while the stamp does.
    static std::uint64_t lookupStamp() { return _treeChanges + ObjectName::renames; }
    // The object turned active or inactive in the hierarchy: its own behaviours join or leave the phase
    // lists (its children report for themselves).
    void OnActivityFlipped(const GameObject& object, bool active);

private:
    struct PendingDestroy {
        Ref<Object> target;
        double atTime;
    };
    void ProcessSceneOperations();
    void ActivateScene(const std::shared_ptr<AsyncOperation>& op);
    void RunFixedSteps();
    void RunStarts(const std::vector<Behaviour*>& behaviours);
    void ProcessDestroys();
    void DestroyNow(Object* target);
    void DestroyScene(std::unique_ptr<Scene> scene);
    std::vector<Behaviour*> SnapshotBehaviours() const;
    // The behaviours of active objects that take `phase` (0: those not yet started), in scene order.
    void SnapshotBehavioursInto(std::vector<Behaviour*>& out, std::uint8_t phase = 0);
    void RebuildPhases();

    TimeState _time;
    double _fixedAccumulator = 0;
    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _unloading;
    Scene* _activeScene = nullptr;
    Scene* _buildingScene = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> _operations;
    int _awakeBatchDepth = 0;
    std::vector<Ref<Behaviour>> _pendingAwake;
    std::vector<PendingDestroy> _pendingDestroy;
    bool _quitRequested = false;
    bool _tearingDown = false;
    bool _drawn = true;
    mutable std::vector<Behaviour*> _allBehaviours;
    mutable bool _behavioursValid = false;
    mutable std::uint64_t _behavioursBuilt = 0;  // rebuilds of _allBehaviours so far
    struct TypedBehaviours {
        std::uint64_t built = 0;
        std::vector<Behaviour*> list;
    };
    mutable std::unordered_map<const std::type_info*, TypedBehaviours> _byType;
    std::vector<Behaviour*> _phase;  // reused snapshot of one frame phase
    // Active behaviours not yet started (index 0), and the active ones taking Update, LateUpdate and
    // FixedUpdate.
    std::vector<Behaviour*> _phaseLists[4];
    bool _phasesValid = false;
    // Every object of the loaded scenes by name, in scene order; rebuilt after the tree changed or any
    // rename.
    mutable std::unordered_map<std::string_view, std::vector<GameObject*>> _byName;
    mutable bool _namesValid = false;
    mutable std::uint64_t _namesRenames = 0;
    static inline std::uint64_t _treeChanges = 0;

    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<Dispatcher> _dispatcher;
};

// Runs the engine's lifecycle calls; the only code that reaches the protected hooks.
struct Lifecycle {
    static void Awaken(Behaviour& b);
    static void Enable(Behaviour& b);
    static void Disable(Behaviour& b);
    static void DestroyCall(Behaviour& b);
    static void Start(Behaviour& b) { b.Start(); }
    static void Update(Behaviour& b) { b.Update(); }
    static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
    static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void Pause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
    static void Quit(Behaviour& b) { b.OnApplicationQuit(); }
};

}  // namespace engine
