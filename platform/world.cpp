// The engine instance and its frame loop.
#include "platform/world.h"

#include "platform/debug_log.h"
#include "platform/dispatcher.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {
// Drives a game world frame by frame and owns what it runs: scenes hold the object trees, and
// behaviours found in them receive their lifecycle hooks through Lifecycle. Changes to a tree mark
// the cached behaviour, phase and name lists as stale, and the next query refills them. New
// objects wait in an awake batch until they are fully built, while unloaded scenes and destroyed
// objects wait for ProcessDestroys at the end of Step. The pointer below names the world that Time
// and Instantiate work on; Step and the destructor both set it before game code runs.
World* g_current = nullptr;

// Walks the live component and child containers, so a visitor must not add or remove either.
// Callers that run hooks collect pointers first. Without includeInactive, an inactive object cuts
// off its whole branch.
void VisitBehaviours(const GameObject& object, const std::function<void(Behaviour&)>& visit,
                     bool includeInactive) {
    if (!includeInactive && !object.activeInHierarchy()) return;
    for (auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) visit(*b);
    for (auto& child : object.children()) VisitBehaviours(*child, visit, includeInactive);
}

void CollectBehaviours(const GameObject& object, std::vector<Behaviour*>& out) {
    for (auto& c : object.components())
        if (Behaviour* b = c->asBehaviour()) out.push_back(b);
    for (auto& child : object.children()) CollectBehaviours(*child, out);
}

// Every object of a subtree, parents before children.
void VisitObjects(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (auto& child : object.children()) VisitObjects(*child, visit);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void Lifecycle::Awaken(Behaviour& b) {
    if (b._awoken) return;
    // Set before the hook, so an Awake that leads back here does not run a second time. The flag
    // is not cleared again, which makes Awake a once-per-life call.
    b._awoken = true;
    b.Awake();
}

void Lifecycle::Enable(Behaviour& b) {
    if (b._enabledCalled) return;
    b._enabledCalled = true;
    b.OnEnable();
}

// Runs OnDisable just when an OnEnable came before it, so the two stay paired however often
// deactivation and destruction both ask for it.
void Lifecycle::Disable(Behaviour& b) {
    if (!b._enabledCalled) return;
    b._enabledCalled = false;
    b.OnDisable();
}

void Lifecycle::DestroyCall(Behaviour& b) {
    // A behaviour whose object was never active has not had Awake, and so gets no OnDestroy
    // either.
    if (b._awoken) b.OnDestroy();
}

// ---------------------------------------------------------------------------------------------------------
// World

World::World()
    : _persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      _routines(std::make_unique<RoutineScheduler>()),
      _tweens(std::make_unique<TweenManager>()),
      _physics(std::make_unique<PhysicsWorld>()),
      _dispatcher(std::make_unique<Dispatcher>()) {
    MakeCurrent();
    UIChanges::Layout();  // a new world may take an old one's address
}

// Tears down in dependency order: scenes from newest to oldest, then those already unloading, then
// the persistent scene, and the services last, because OnDisable and OnDestroy hooks may still use
// them.
World::~World() {
    World* previous = g_current;
    g_current = this;  // components tear down against their own world
    _tearingDown = true;
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) DestroyScene(std::move(*it));
    _scenes.clear();
    for (auto& s : _unloading) DestroyScene(std::move(s));
    _unloading.clear();
    DestroyScene(std::move(_persistent));
    _tweens.reset();
    _routines.reset();
    _physics.reset();
    UIChanges::Layout();
    // Another world that was current stays current; the slot is emptied only if it held this one.
    g_current = previous == this ? nullptr : previous;
}

World* World::Current() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// -- scenes ------------------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& sceneName, SceneBuilder builder) {
    _builders[sceneName] = std::move(builder);
}

bool World::HasScene(const std::string& sceneName) const {
    return _builders.count(sceneName) > 0;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    if (_persistent) out.push_back(_persistent.get());
    // While the world tears down, scenes already handed to DestroyScene leave empty slots behind.
    for (auto& s : _scenes)
        if (s) out.push_back(s.get());
    return out;
}

Scene* World::GetSceneByName(const std::string& sceneName) const {
    for (auto& s : _scenes)
        if (s && s->name() == sceneName) return s.get();
    return nullptr;
}

// Objects made by a scene builder go to the scene being built, even if another is active. With no
// scene at all, an "Untitled" one is created and becomes active.
Scene& World::SceneForNewObjects() {
    if (_buildingScene) return *_buildingScene;
    if (_activeScene) return *_activeScene;
    return CreateScene("Untitled");
}

Scene& World::CreateScene(const std::string& sceneName) {
    _scenes.push_back(std::make_unique<Scene>(sceneName));
    InvalidateBehaviours();
    Scene& scene = *_scenes.back();
    // A scene created beside others does not take over as the active one; it does so only when
    // there is none.
    if (!_activeScene) _activeScene = &scene;
    return scene;
}

// Moves the whole tree that holds the object, since scenes own roots and a child can't change
// scene alone. Does nothing if the root has no scene or is already persistent.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    if (!from || from == _persistent.get()) return;
    auto it =
        std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == from->_roots.end()) return;
    // Ownership is taken out before the erase; erasing first would free the tree that is being
    // moved.
    auto owned = std::move(*it);
    from->_roots.erase(it);
    owned->_scene = _persistent.get();
    _persistent->_roots.push_back(std::move(owned));
    InvalidateBehaviours();
}

// Activates in the same call instead of waiting for ProcessSceneOperations. The old scenes'
// objects stay allocated until the end of the frame, so a behaviour may call this from its own
// Update. Returns null for an unregistered name.
Scene* World::LoadScene(const std::string& sceneName) {
    auto op = LoadSceneAsync(sceneName);
    if (!op) return nullptr;
    ActivateScene(op);
    // The operation was queued by LoadSceneAsync and is finished by now, so it leaves the queue
    // here.
    std::erase(_operations, op);
    return _activeScene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& sceneName) {
    if (!HasScene(sceneName)) {
        Debug::LogError("Scene '" + sceneName + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = sceneName;
    _operations.push_back(op);
    return op;
}

// Accepts any name: if no loaded scene matches when the operation is processed, it still completes
// with progress 1.
std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& sceneName) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = sceneName;
    op->_unload = true;
    _operations.push_back(op);
    return op;
}

void World::ProcessSceneOperations() {
    // Working on a copy also keeps the loop valid when a builder calls LoadScene, which erases
    // from _operations. Operations queued meanwhile get their first turn next frame.
    auto ops = _operations;  // activation may queue further loads
    for (auto& op : ops) {
        if (op->_done) continue;
        if (op->_unload) {
            auto it = std::find_if(_scenes.begin(), _scenes.end(),
                                   [&](auto& s) { return s->name() == op->_sceneName; });
            if (it != _scenes.end()) {
                (*it)->_loaded = false;
                if (_activeScene == it->get()) _activeScene = nullptr;
                // Out of _scenes, the scene no longer counts as loaded, so rebuilt lists skip its
                // behaviours. OnDisable and OnDestroy follow when ProcessDestroys frees it.
                _unloading.push_back(std::move(*it));
                _scenes.erase(it);
                InvalidateBehaviours();
                // If the active scene was the one unloaded, the most recently loaded of the rest
                // takes its place.
                if (!_activeScene && !_scenes.empty()) _activeScene = _scenes.back().get();
            }
            op->_progress = 1;
            op->_done = true;
            continue;
        }
        // The load itself takes one frame; then it waits at 0.9 for permission to activate.
        if (op->_framesWaited++ < 1) {
            op->_progress = 0.45f;
            continue;
        }
        // Reached from the second pass on: the first sees _framesWaited at 0 and stops at 0.45,
        // the second sees 1 and gets here. With allowSceneActivation off, the operation comes back
        // here each frame until it is turned on.
        op->_progress = 0.9f;
        if (op->allowSceneActivation) ActivateScene(op);
    }
    std::erase_if(_operations, [](auto& op) { return op->_done; });
}

void World::ActivateScene(const std::shared_ptr<AsyncOperation>& op) {
    // Single mode: every loaded scene but the persistent one goes; its objects die at the end of the frame.
    for (auto& s : _scenes) {
        s->_loaded = false;
        _unloading.push_back(std::move(s));
    }
    _scenes.clear();
    _activeScene = nullptr;
    InvalidateBehaviours();

    _scenes.push_back(std::make_unique<Scene>(op->_sceneName));
    Scene& scene = *_scenes.back();
    _activeScene = &scene;
    Scene* previousBuilding = _buildingScene;
    // Directs objects created by the builder into this scene. The previous value is restored
    // afterwards because a builder may itself load a scene.
    _buildingScene = &scene;
    BeginAwakeBatch();
    _builders[op->_sceneName](scene);
    _buildingScene = previousBuilding;
    EndAwakeBatch();
    op->_progress = 1;
    op->_done = true;
    // Listeners run after the batch has closed, so unless an outer batch is still open, the
    // scene's active behaviours have had Awake and OnEnable, but not yet Start.
    sceneLoaded.Invoke(scene);
}

// -- lifecycle helpers -----------------------------------------------------------------------------------

void World::EndAwakeBatch() {
    assert(_awakeBatchDepth > 0);
    // Only the outermost end runs the hooks. An Instantiate inside a builder goes from depth 1 to
    // 2 and back to 1, and its behaviours wait for the outer batch.
    if (--_awakeBatchDepth > 0) return;
    // Awake for the whole batch first, then OnEnable, as engines do for a loaded scene or a new instance.
    std::vector<Ref<Behaviour>> batch;
    // The queue is emptied before any hook runs, so an Instantiate made from an Awake opens a
    // batch of its own and completes it without touching this one. The Refs cover behaviours that
    // are gone by the time their turn comes.
    batch.swap(_pendingAwake);
    for (auto& ref : batch)
        if (Behaviour* b = ref.get(); b && b->gameObject().activeInHierarchy()) Lifecycle::Awaken(*b);
    for (auto& ref : batch)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled() && b->_awoken) Lifecycle::Enable(*b);
}

// Outside a batch each behaviour gets Awake and OnEnable together before the next one's turn;
// inside a batch they are queued for EndAwakeBatch.
void World::OnHierarchyActivated(GameObject& object) {
    std::vector<Behaviour*> found;
    VisitBehaviours(
        object, [&](Behaviour& b) { found.push_back(&b); }, false);
    if (inAwakeBatch()) {
        for (Behaviour* b : found) QueueAwake(*b);
        return;
    }
    for (Behaviour* b : found) {
        // Checked again because an earlier hook in this loop may have switched the object off.
        if (!b->IsAlive() || !b->gameObject().activeInHierarchy()) continue;
        Lifecycle::Awaken(*b);
        if (b->isActiveAndEnabled()) Lifecycle::Enable(*b);
    }
}

// Walks with inactive objects included, since a walk of active ones would stop at the object just
// switched off. Routines owned by the behaviours are stopped, not paused, so reactivation does not
// resume them.
void World::OnHierarchyDeactivated(GameObject& object) {
    std::vector<Behaviour*> found;
    VisitBehaviours(
        object, [&](Behaviour& b) { found.push_back(&b); }, true);
    for (Behaviour* b : found) {
        Lifecycle::Disable(*b);
        if (_routines) _routines->StopOwnedBy(*b);
    }
}

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& visit, bool includeInactive) const {
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots()) VisitBehaviours(*root, visit, includeInactive);
}

const std::vector<Behaviour*>& World::AllBehaviours() const {
    if (_behavioursValid) return _allBehaviours;
    _allBehaviours.clear();
    // Numbers this build. BehavioursOfType and OnActivityFlipped compare against it to tell
    // whether their data belongs to the current list.
    ++_behavioursBuilt;
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots()) CollectBehaviours(*root, _allBehaviours);
    const auto built = static_cast<std::uint32_t>(_behavioursBuilt);
    for (std::size_t i = 0; i < _allBehaviours.size(); ++i) {
        // The position in this list is the sort key of the phase lists, which lets
        // OnActivityFlipped find a behaviour's place by binary search.
        _allBehaviours[i]->_order = static_cast<std::uint32_t>(i);
        _allBehaviours[i]->_orderBuilt = built;
    }
    _behavioursValid = true;
    return _allBehaviours;
}

const std::vector<Behaviour*>& World::BehavioursOfType(const std::type_info& type,
                                                       bool (*isA)(Behaviour*)) const {
    // Must come before the stamp check, as it may rebuild the list and raise _behavioursBuilt. The
    // first build makes the count 1, so a new entry with stamp 0 gets filled.
    const std::vector<Behaviour*>& all = AllBehaviours();
    TypedBehaviours& typed = _byType[&type];
    if (typed.built != _behavioursBuilt) {
        typed.list.clear();
        for (Behaviour* b : all)
            if (isA(b)) typed.list.push_back(b);
        typed.built = _behavioursBuilt;
    }
    return typed.list;
}

// Sorts active behaviours into the four lists in one pass, which keeps them in scene order. A set
// bit in _idlePhases leaves a behaviour out of that phase; index 0 takes those that have not
// started.
void World::RebuildPhases() {
    for (auto& list : _phaseLists) list.clear();
    for (Behaviour* b : AllBehaviours()) {
        if (!b->gameObject().activeInHierarchy()) continue;
        if (!b->_started) _phaseLists[0].push_back(b);
        if (!(b->_idlePhases & kUpdatePhase)) _phaseLists[1].push_back(b);
        if (!(b->_idlePhases & kLateUpdatePhase)) _phaseLists[2].push_back(b);
        if (!(b->_idlePhases & kFixedUpdatePhase)) _phaseLists[3].push_back(b);
    }
    _phasesValid = true;
}

// Pooled objects switch many times a second; a rebuild walks every behaviour, this only the object's own.
void World::OnActivityFlipped(const GameObject& object, bool active) {
    // Stale lists need no patching, because the next snapshot rebuilds them from the current
    // activity anyway.
    if (!_phasesValid) return;
    const auto built = static_cast<std::uint32_t>(_behavioursBuilt);
    for (auto& c : object.components()) {
        Behaviour* b = c->asBehaviour();
        if (!b) continue;
        if (b->_orderBuilt != built) {
            _phasesValid = false;  // not in the current list (an unloading scene): leave it to a rebuild
            return;
        }
        // Each list is in the order of the list of all behaviours, as a rebuild makes it.
        auto place = [b](std::vector<Behaviour*>& list, bool wanted) {
            // Finds the first entry not ordered before b. With orders 2, 5 and 9 in the list,
            // order 7 lands on 9: it is inserted there if wanted, and there is nothing to erase if
            // not. Repeated calls with the same state change nothing.
            auto it =
                std::lower_bound(list.begin(), list.end(), b->_order,
                                 [](const Behaviour* x, std::uint32_t order) { return x->_order < order; });
            const bool there = it != list.end() && *it == b;
            if (wanted && !there)
                list.insert(it, b);
            else if (!wanted && there)
                list.erase(it);
        };
        place(_phaseLists[0], active && !b->_started);
        place(_phaseLists[1], active && !(b->_idlePhases & kUpdatePhase));
        place(_phaseLists[2], active && !(b->_idlePhases & kLateUpdatePhase));
        place(_phaseLists[3], active && !(b->_idlePhases & kFixedUpdatePhase));
    }
}

// A copy: a phase may change the tree, which rebuilds the lists under it.
void World::SnapshotBehavioursInto(std::vector<Behaviour*>& out, std::uint8_t phase) {
    if (!_phasesValid) RebuildPhases();
    const int list = phase == kUpdatePhase        ? 1
                     : phase == kLateUpdatePhase  ? 2
                     : phase == kFixedUpdatePhase ? 3
                                                  : 0;
    out = _phaseLists[list];
}

std::vector<Behaviour*> World::SnapshotBehaviours() const {
    std::vector<Behaviour*> out;
    for (Behaviour* b : AllBehaviours())
        if (b->gameObject().activeInHierarchy()) out.push_back(b);
    return out;
}

const std::vector<GameObject*>& World::NamedObjects(std::string_view objectName) const {
    // The keys are views of the objects' own names, so a rename makes them unusable as surely as a
    // tree change does. The rename counter is shared by all worlds, so a rename elsewhere also
    // causes a rebuild.
    if (!_namesValid || _namesRenames != ObjectName::renames) {
        _byName.clear();
        for (Scene* s : loadedScenes())
            for (auto& root : s->roots())
                VisitObjects(*root, [&](GameObject& o) { _byName[std::string_view(o.name)].push_back(&o); });
        _namesValid = true;
        _namesRenames = ObjectName::renames;
    }
    // Gives a miss something to refer to. The returned reference is good only until the next
    // rebuild, so copy the list before changing the tree or names.
    static const std::vector<GameObject*> none;
    auto it = _byName.find(objectName);
    return it == _byName.end() ? none : it->second;
}

GameObject* World::Find(std::string_view objectName) const {
    for (GameObject* o : NamedObjects(objectName))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots())
            VisitObjects(*root, [&](GameObject& o) {
                // The walk can't be stopped early, so the !found test keeps the first match in
                // scene order.
                if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
            });
    return found;
}

void World::SetApplicationPaused(bool paused) {
    for (Behaviour* b : SnapshotBehaviours())
        if (b->IsAlive() && b->isActiveAndEnabled()) Lifecycle::Pause(*b, paused);
}

void World::Quit() {
    if (_quitRequested) return;
    // Set before the hooks, so an OnApplicationQuit that calls Quit again returns at once. StepFor
    // also stops at this flag.
    _quitRequested = true;
    for (Behaviour* b : SnapshotBehaviours())
        if (b->IsAlive() && b->isActiveAndEnabled()) Lifecycle::Quit(*b);
}

// -- destroy ---------------------------------------------------------------------------------------------

void World::RequestDestroy(Object* target, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Keeps the object out of the remaining Update, LateUpdate and FixedUpdate calls of this
        // frame, although it is freed only at the end. A delayed destroy leaves it running until
        // it is due.
        if (delay <= 0) go->_destroyRequested = true;
    }
    // Due times are on the scaled game clock: at time 10 a delay of 2.5 falls due at the end of
    // the first frame that reaches 12.5, and a time scale of 0 holds it back. Negative delays
    // count as 0.
    _pendingDestroy.push_back({Ref<Object>(target), _time.time + std::max(0.0f, delay)});
}

// The only place during a frame where objects are freed, which is why the phases can walk plain
// pointers.
void World::ProcessDestroys() {
    // Destroys requested by OnDestroy calls run in the same pass.
    for (std::size_t guard = 0; guard < 16; ++guard) {
        // The due entries are split off first because OnDestroy may append to _pendingDestroy. The
        // limit of 16 rounds ends a chain in which each destroy requests another; what is left
        // waits for the next frame.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : _pendingDestroy) (p.atTime <= _time.time ? due : later).push_back(p);
        _pendingDestroy = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = p.target.get()) DestroyNow(o);
    }
    for (auto& s : _unloading) DestroyScene(std::move(s));
    _unloading.clear();
}

void World::DestroyNow(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        std::vector<GameObject*> subtree;
        VisitObjects(*go, [&](GameObject& o) { subtree.push_back(&o); });
        std::vector<Behaviour*> behaviours;
        for (GameObject* o : subtree)
            for (auto& c : o->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        for (Behaviour* b : behaviours) {
            Lifecycle::Disable(*b);
            if (_routines) _routines->StopOwnedBy(*b);
        }
        // A separate loop, so the whole subtree has had OnDisable before the first OnDestroy, and
        // hooks can still reach the other objects in it.
        for (Behaviour* b : behaviours) Lifecycle::DestroyCall(*b);
        // Detach and free; every Ref to the subtree reads as empty from here on.
        GameObject* parent = go->parent();
        auto& list = parent ? parent->_children : go->scene()->_roots;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
        if (it == list.end()) return;
        auto owned = std::move(*it);
        list.erase(it);
        return;  // `owned` frees the subtree; Object's destructor clears every life token
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) return;  // a transform goes only with its object
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            Lifecycle::Disable(*b);
            if (_routines) _routines->StopOwnedBy(*b);
            Lifecycle::DestroyCall(*b);
        }
        auto& comps = c->gameObject()._components;
        // Asked before the erase, since c is freed with its slot.
        if (c->transform().isUINode()) UIChanges::Layout();
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
        InvalidateBehaviours();
    }
}

void World::DestroyScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    scene->_loaded = false;
    std::vector<Behaviour*> behaviours;
    for (auto& root : scene->_roots)
        VisitObjects(*root, [&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        });
    for (Behaviour* b : behaviours) {
        Lifecycle::Disable(*b);
        if (_routines) _routines->StopOwnedBy(*b);
    }
    for (Behaviour* b : behaviours) Lifecycle::DestroyCall(*b);
    // During teardown the last slot may already be empty, which leaves no active scene.
    if (_activeScene == scene.get()) _activeScene = _scenes.empty() ? nullptr : _scenes.back().get();
    // Roots go children-first so that no destructor sees a half-freed parent.
    while (!scene->_roots.empty()) scene->_roots.pop_back();
    InvalidateBehaviours();
}

// -- the frame -------------------------------------------------------------------------------------------

void World::Step(float frameSeconds) {
    MakeCurrent();
    // A negative, infinite or NaN frame time counts as 0, so it can't spoil the running clocks.
    const float raw = std::max(0.0f, std::isfinite(frameSeconds) ? frameSeconds : 0.0f);
    _time.realtimeSinceStartup += raw;
    // Real time takes the full frame, the other clocks a capped one. If maximumDeltaTime is 0.1
    // and timeScale 0.5, a frame of 0.4 s adds 0.4 to real time, 0.1 to unscaled time and 0.05 to
    // game time.
    _time.unscaledDeltaTime = std::min(raw, _time.maximumDeltaTime);
    _time.deltaTime = _time.unscaledDeltaTime * std::max(0.0f, _time.timeScale);
    _time.unscaledTime += _time.unscaledDeltaTime;
    _time.time += _time.deltaTime;
    ++_time.frameCount;

    _dispatcher->Drain();
    ProcessSceneOperations();
    BeginInputFrame(*this);  // pointer edges and UI events land before any Update (cheap without canvases)
    RunFixedSteps();

    SnapshotBehavioursInto(_phase);
    RunStarts(_phase);
    // Started ones leave the list, so a settled scene's frame walks none; a Start that changed the tree
    // has the list rebuilt anyway.
    if (_phasesValid) std::erase_if(_phaseLists[0], [](const Behaviour* b) { return b->_started; });
    // Taken after the Starts, so a behaviour that has just started also gets Update this frame.
    // One created during a Start is not started yet, and waits for the next frame.
    SnapshotBehavioursInto(_phase, kUpdatePhase);
    for (Behaviour* b : _phase)
        if (b->IsAlive() && b->_started && b->isActiveAndEnabled() && !b->gameObject()._destroyRequested)
            Lifecycle::Update(*b);

    // Routines and tweens run between the two phases, so LateUpdate sees the values they set.
    _routines->ResumeAll();
    _tweens->Advance(_time.deltaTime, _time.unscaledDeltaTime);

    SnapshotBehavioursInto(_phase, kLateUpdatePhase);
    for (Behaviour* b : _phase)
        if (b->IsAlive() && b->_started && b->isActiveAndEnabled() && !b->gameObject()._destroyRequested)
            Lifecycle::LateUpdate(*b);

    ProcessDestroys();
}

void World::SetDrawn(bool drawn) {
    _drawn = drawn;
    _tweens->SetDrawn(drawn);
}

void World::StepFor(float seconds, float frameSeconds) {
    if (frameSeconds <= 0) return;
    // Rounds up to whole frames: 1 s in frames of 0.3 s takes 4. The small subtraction keeps a
    // quotient just above a whole number from adding a frame.
    const long long frames = static_cast<long long>(std::ceil(seconds / frameSeconds - 1e-6));
    for (long long i = 0; i < frames && !_quitRequested; ++i) Step(frameSeconds);
}

void World::RunStarts(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) {
        // Tested at each turn rather than when the snapshot was taken, because an earlier Start
        // may have disabled this one. It then stays unstarted and is tried again in a later frame.
        if (!b->IsAlive() || b->_started || !b->_awoken || !b->isActiveAndEnabled()) continue;
        // Set before the call, so Start is not repeated even if it changes the tree and the lists
        // are rebuilt.
        b->_started = true;
        Lifecycle::Start(*b);
    }
}

void World::RunFixedSteps() {
    // Physics runs at a fixed rate on the game clock, like the rest of the simulation.
    _fixedAccumulator += _time.deltaTime;
    const double step = _time.fixedDeltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries about 0.01 over. The
    // tolerance lets a sum that rounding left just short of a step still count, and the tiny
    // negative remainder is made up next frame.
    while (_fixedAccumulator >= step - 1e-9) {
        _fixedAccumulator -= step;
        _time.fixedTime += step;
        // Taken anew for each step, since the previous step's hooks or physics may have changed
        // who takes part.
        SnapshotBehavioursInto(_phase, kFixedUpdatePhase);
        for (Behaviour* b : _phase)
            if (b->IsAlive() && b->_started && b->isActiveAndEnabled() && !b->gameObject()._destroyRequested)
                Lifecycle::FixedUpdate(*b);
        _physics->Step(*this);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Time

namespace {
TimeState& Now() {
    // Stands in when no world is current. Values set then stay in this shared state and do not
    // carry over to a world made later.
    static TimeState none;
    World* w = World::Current();
    return w ? w->time() : none;
}
}  // namespace

float Time::deltaTime() {
    return Now().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Now().fixedDeltaTime;
}
float Time::time() {
    // Narrowing costs precision as the clock grows: near 100000 s neighbouring floats are about
    // 0.008 s apart, so long sessions should measure with timeAsDouble.
    return static_cast<float>(Now().time);
}
double Time::timeAsDouble() {
    return Now().time;
}
float Time::unscaledTime() {
    return static_cast<float>(Now().unscaledTime);
}
double Time::realtimeSinceStartup() {
    return Now().realtimeSinceStartup;
}
long long Time::frameCount() {
    return Now().frameCount;
}
float Time::timeScale() {
    return Now().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops the game clock, and a NaN or infinite one falls back
    // to normal speed.
    Now().timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}
int Time::targetFrameRate() {
    return Now().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Now().targetFrameRate = fps;
}

// ---------------------------------------------------------------------------------------------------------
// Scenes and templates

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject& Instantiate(const Template& what, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World* world = World::Current();
    assert(world);
    // Holds back Awake until the template has added its components and children, so an Awake can
    // find all of them. Inside an outer batch the hooks wait for that one, and the object is
    // returned before they have run.
    world->BeginAwakeBatch();
    GameObject& object = GameObject::Create(what.name, parent);
    // Placed before build runs, so the template's code and the later Awake calls already see the
    // final position.
    object.transform().SetPositionAndRotation(position, rotation);
    if (what.build) what.build(object);
    world->EndAwakeBatch();
    return object;
}

GameObject& Instantiate(const Template& what, Transform* parent) {
    World* world = World::Current();
    assert(world);
    world->BeginAwakeBatch();
    GameObject& object = GameObject::Create(what.name, parent);
    if (what.build) what.build(object);
    world->EndAwakeBatch();
    return object;
}

}  // namespace engine
