// Scene objects, components, lifecycle order, deferred destroy, weak references and look-ups.
#include "platform/debug_log.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Recorders are made by AddComponent<Recorder>() with no argument to pass a list in, so they find
// it through this global. While it is null, calls go unrecorded.
std::vector<std::string>* g_calls = nullptr;

// Records every lifecycle call it receives, prefixed with its object's name.
class Recorder : public Behaviour {
public:
    // Runs inside Update, after the call is logged, so a test can change the tree in the middle of
    // a frame. Left empty, it is skipped.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(gameObject().name + ":" + what);
    }
};

class Marker : public Behaviour {};

struct ObjectTest : ::testing::Test {
    World world;
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
    // Members are destroyed in reverse order, `calls` before `world`, and the world calls
    // OnDestroy on what is left as it goes. Without this reset a Recorder would then write into a
    // dead vector.
    void TearDown() override { g_calls = nullptr; }
    // A frame of 1/60 s is shorter than the 0.02 s fixed step: the first leaves 0.0167 s over, the
    // second brings it to 0.0333 s and lets one FixedUpdate run.
    void Frame() { world.Step(1.0f / 60.0f); }
};

}  // namespace

TEST_F(ObjectTest, LifecycleRunsInTheEngineOrder) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Recorder>();
    Frame();
    Frame();
    Destroy(a);
    Frame();
    const std::vector<std::string> expected = {
        "a:Awake",       "a:OnEnable",   "a:Start",
        "a:Update",      "a:LateUpdate",                  // first frame, no fixed step yet
        "a:FixedUpdate", "a:Update",     "a:LateUpdate",  // 2/60 s crossed one 0.02 s step
        "a:OnDisable",   "a:OnDestroy"};  // once destroy is asked for, no more per-frame calls
    EXPECT_EQ(calls, expected);
}

TEST_F(ObjectTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject& parent = GameObject::Create("p");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("c", &parent.transform());
    // Added below an inactive parent, the Recorder isn't even woken. The child's own flag stays
    // on; only the state combined with its parent's is off.
    child.AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "c:OnDisable");
}

TEST_F(ObjectTest, DisabledBehaviourGetsNoUpdatesButStillWakes) {
    GameObject& a = GameObject::Create("a");
    // The open batch holds back the wake-up, so the Recorder can be disabled before OnEnable is
    // due. The log then has Awake alone, without a pair of OnEnable and OnDisable.
    world.BeginAwakeBatch();
    Recorder& r = a.AddComponent<Recorder>();
    r.SetEnabled(false);
    world.EndAwakeBatch();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake"}));
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    GameObject& a = GameObject::Create("a");
    GameObject& child = GameObject::Create("child", &a.transform());
    Ref<GameObject> refA(a);
    Ref<Marker> refMarker(child.AddComponent<Marker>());
    Recorder& r = GameObject::Create("killer").AddComponent<Recorder>();
    bool aliveAfterDestroyCall = false;
    // Destroy is called in the middle of a frame and the reference read straight after: it must
    // still be filled there, and empty once the frame has ended.
    r.onUpdate = [&] {
        Destroy(refA.get());
        aliveAfterDestroyCall = static_cast<bool>(refA);
    };
    Frame();
    EXPECT_TRUE(aliveAfterDestroyCall);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refMarker);  // children go with their parent
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> a(GameObject::Create("a"));
    Destroy(a.get(), 0.5f);
    // Four steps of 0.1 s reach 0.4 s, short of the 0.5 s delay; two more reach 0.6 s and pass it.
    world.StepFor(0.4f, 0.1f);
    EXPECT_TRUE(a);
    world.StepFor(0.2f, 0.1f);
    EXPECT_FALSE(a);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
    GameObject& a = GameObject::Create("a");
    Ref<Marker> m(a.AddComponent<Marker>());
    Destroy(m.get());
    Frame();
    EXPECT_FALSE(m);
    EXPECT_EQ(a.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(a.IsAlive());
}

TEST_F(ObjectTest, ReparentingKeepsTheWorldPlacement) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child");
    child.transform().SetPosition({1, 2, 3});
    // By default SetParent keeps the world placement and works out a new local one: under a parent
    // scaled by 2, a world scale of 1 needs a local scale of 0.5.
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(1, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(child.transform().lossyScale() - glm::vec3(1)), 0, 1e-4f);
    // The parent moves by 10 along X and carries the child from x = 1 to 11, whatever the parent's
    // turn and scale.
    parent.transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 11, 1e-4f);
    child.transform().SetParent(nullptr, false);
    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(child.scene(), parent.scene());
}

TEST_F(ObjectTest, WorldPositionsSetUnderParentsFollowTheirEveryChange) {
    GameObject& top = GameObject::Create("top");
    GameObject& parent = GameObject::Create("parent", &top.transform());
    GameObject& other = GameObject::Create("other");
    GameObject& child = GameObject::Create("child", &parent.transform());
    GameObject& cousin = GameObject::Create("cousin", &other.transform());
    // The changes add up, so their order matters: later cases run below a parent already moved,
    // turned and scaled, until the last puts the child beside the cousin.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"parent moved",
         [&] {
             parent.transform().SetLocalPosition({3, -1, 2});
         }},
        {"parent turned",
         [&] {
             parent.transform().SetEulerAngles({0, 90, 30});
         }},
        {"parent scaled",
         [&] {
             parent.transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"grandparent moved",
         [&] {
             top.transform().SetPosition({-7, 4, 0});
         }},
        {"grandparent turned",
         [&] {
             top.transform().SetEulerAngles({45, 0, 0});
         }},
        {"other parent moved",
         [&] {
             other.transform().SetPosition({0, 9, 9});
         }},
        {"reparented", [&] { child.transform().SetParent(&other.transform(), false); }},
    };
    const glm::vec3 target(1, 2, 3), elsewhere(-4, 0, 5);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A world position set under a parent has to be converted through the parents' placement.
        // If the write used the placement from before the change and the read the new one, the
        // result would miss its target.
        change();
        child.transform().SetPosition(target);
        cousin.transform().SetPosition(elsewhere);
        EXPECT_NEAR(glm::length(child.transform().position() - target), 0, 1e-4f);
        EXPECT_NEAR(glm::length(cousin.transform().position() - elsewhere), 0, 1e-4f);
        EXPECT_NEAR(glm::length(child.transform().InverseTransformPoint(child.transform().position())), 0,
                    1e-4f);
    }
}

TEST_F(ObjectTest, DirectionsFollowTheRotation) {
    GameObject& a = GameObject::Create("a");
    // A quarter turn about Y takes forward from +Z to +X and leaves up alone. LookAt below
    // replaces that turn: from the origin towards (0, 0, -5), forward is -Z.
    a.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::length(a.transform().forward() - glm::vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(a.transform().up() - glm::vec3(0, 1, 0)), 0, 1e-5f);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1e-3f);
    a.transform().LookAt({0, 0, -5});
    EXPECT_NEAR(glm::length(a.transform().forward() - glm::vec3(0, 0, -1)), 0, 1e-5f);
}

TEST_F(ObjectTest, LookUpsRespectTheActiveState) {
    GameObject& root = GameObject::Create("root");
    GameObject& hidden = GameObject::Create("hidden", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &hidden.transform());
    Marker& m = leaf.AddComponent<Marker>();
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), &m);

    Marker& top = root.AddComponent<Marker>();
    // The search goes upwards from the object itself, so the leaf's own Marker wins over the
    // root's. Once it is destroyed, the same call passes `hidden`, which has none, and reaches the
    // root.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m);
    Destroy(m);
    Frame();
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &top);
    EXPECT_EQ(world.Find("leaf"), &leaf);
}

// Look-ups by name and by type keep indexes: renames, new objects earlier in scene order, activation
// and new components must all show at once.
TEST_F(ObjectTest, LookUpsFollowRenamesNewObjectsAndComponents) {
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    EXPECT_EQ(world.Find("second"), &second);
    // The old name has just been looked up, so an index may hold it; Find must neither answer to
    // that name any more nor miss the new one.
    second.name = "target";
    EXPECT_EQ(world.Find("second"), nullptr);
    EXPECT_EQ(world.Find("target"), &second);
    GameObject& early = GameObject::Create("target", &first.transform());  // before `second` in scene order
    EXPECT_EQ(world.Find("target"), &early);
    // With the earlier match switched off, the same name leads to the later object; once that is
    // destroyed too, nothing is found until `early` is switched on again.
    early.SetActive(false);
    EXPECT_EQ(world.Find("target"), &second);
    Destroy(second);
    Frame();
    EXPECT_EQ(world.Find("target"), nullptr);
    early.SetActive(true);
    EXPECT_EQ(world.Find("target"), &early);

    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), nullptr);
    Marker& late = first.AddComponent<Marker>();
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), &late);
    Marker& earlier = early.AddComponent<Marker>();
    // The order is the scene's: a parent before its child. Switching off the parent then empties
    // the list, since the child goes with it.
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&late, &earlier}));
    first.SetActive(false);
    EXPECT_TRUE(world.FindObjectsOfType<Marker>().empty());
}

TEST_F(ObjectTest, FrameTimeIsCappedScaledAndCounted) {
    world.Step(5.0f);  // a stall
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 5.0);
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Game time is the sum of the capped and scaled steps, 0.3333 + 0.5 * 0.1 = 0.3833, while real
    // time counted the full 5 s of the first.
    EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(0);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

// -- scenes and templates ----------------------------------------------------------------------------------

TEST_F(ObjectTest, BackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
    world.RegisterScene("First", [](Scene&) { GameObject::Create("splash").AddComponent<Recorder>(); });
    world.RegisterScene("GameScene1", [](Scene&) { GameObject::Create("game").AddComponent<Recorder>(); });
    world.LoadScene("First");
    Ref<GameObject> splash(world.Find("splash"));
    GameObject& keeper = GameObject::Create("keeper");
    world.DontDestroyOnLoad(keeper);

    std::vector<std::string> loaded;
    world.sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.name()); });
    auto op = world.LoadSceneAsync("GameScene1");
    ASSERT_TRUE(op);
    // Without permission the load stops at 0.9 and the old scene stays alive. With it, a single
    // frame swaps the scenes; `keeper` is spared by DontDestroyOnLoad.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(splash);

    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loaded, std::vector<std::string>{"GameScene1"});
    EXPECT_FALSE(splash);
    EXPECT_NE(world.Find("game"), nullptr);
    EXPECT_EQ(world.Find("keeper"), &keeper);
    EXPECT_EQ(world.activeScene()->name(), "GameScene1");
}

TEST_F(ObjectTest, SceneObjectsAllWakeBeforeAnyIsEnabled) {
    world.RegisterScene("S", [](Scene&) {
        GameObject::Create("a").AddComponent<Recorder>();
        GameObject::Create("b").AddComponent<Recorder>();
    });
    // Waking both objects first means an OnEnable can rely on what other objects set up in Awake.
    // No frame has run yet, hence no Start in the log.
    world.LoadScene("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}));
}

TEST_F(ObjectTest, UnknownSceneAndUnloadAreSafe) {
    Debug::StartCapture();
    // A name that was never registered gives null and one logged error; the capture keeps that
    // line for checking.
    EXPECT_EQ(world.LoadSceneAsync("Nope"), nullptr);
    auto lines = Debug::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);

    world.RegisterScene("Loading", [](Scene&) { GameObject::Create("spinner"); });
    world.CreateScene("Main");
    world.LoadScene("Loading");
    world.UnloadSceneAsync("Loading");
    Frame();
    EXPECT_EQ(world.Find("spinner"), nullptr);
    EXPECT_EQ(world.GetSceneByName("Loading"), nullptr);
}

TEST_F(ObjectTest, InstantiatePlacesTheTemplateUnderItsParent) {
    // The function receives an object that already exists and fills it. The nested Create hangs
    // Body under it, where the look-up in children finds the Marker.
    Template cart{"Cart", [](GameObject& go) {
                      go.AddComponent<Recorder>();
                      GameObject::Create("Body", &go.transform()).AddComponent<Marker>();
                  }};
    GameObject& parent = GameObject::Create("Train");
    parent.transform().SetPosition({0, 0, 5});
    GameObject& a = Instantiate(cart, {1, 0, 5}, Euler({0, 90, 0}), &parent.transform());
    EXPECT_EQ(a.parent(), &parent);
    EXPECT_NEAR(a.transform().localPosition().x, 1, 1e-5f);
    EXPECT_NE(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Cart:Awake", "Cart:OnEnable"}));
}

TEST(WorldLifetime, TearingDownTheWorldCallsOnDestroyAndEmptiesRefs) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Ref<Recorder> ref;
    {
        // This world dies at the closing brace while `g_calls` is still set, so its OnDestroy
        // calls reach the log. The fixture couldn't show this, as its world lasts until after the
        // test body.
        World world;
        ref = Ref<Recorder>(GameObject::Create("a").AddComponent<Recorder>());
        world.Step(0.016f);
    }
    g_calls = nullptr;
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls.back(), "a:OnDestroy");
    EXPECT_EQ(World::Current(), nullptr);
}

// The per-frame phases reuse one list of behaviours between changes of the tree: every change of order,
// parent, active state or membership must show in the next frame, in scene order.
TEST_F(ObjectTest, UpdatesFollowEveryChangeOfTheTree) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& parked = GameObject::Create("parked");
    parked.SetActive(false);
    a.AddComponent<Recorder>();
    // In the second frame the hook adds an object while the updates are running. The new Recorder
    // isn't updated in that frame but in the next, after the other two.
    b.AddComponent<Recorder>().onUpdate = [&] {
        if (Time::frameCount() == 2) GameObject::Create("late").AddComponent<Recorder>();
    };
    // The colon in the suffix keeps out LateUpdate and FixedUpdate, which also end in "Update".
    // Clearing the log makes each call report just the frames since the last one.
    auto updates = [&] {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.ends_with(":Update")) out.push_back(c.substr(0, c.find(':')));
        calls.clear();
        return out;
    };
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b"}));

    b.transform().SetSiblingIndex(0);  // and b creates "late", which starts next frame
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "a"}));
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "a", "late"}));

    a.transform().SetParent(&parked.transform());
    EXPECT_FALSE(a.activeInHierarchy());
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "late"}));

    parked.SetActive(true);
    EXPECT_TRUE(a.activeInHierarchy());
    // The second Recorder on `a` gives its name twice. `parked` stands before "late" among the
    // roots, so that is where `a` comes now.
    a.AddComponent<Recorder>();
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "a", "a", "late"}));

    Destroy(b);
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a", "late"}));
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a", "late"}));

    // A parent holding no behaviour of its own switches the ones below it.
    parked.SetActive(false);
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"late"}));
    parked.SetActive(true);
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a", "late"}));

    // Switched on after the lists were made, a behaviour that never ran starts and updates.
    GameObject& sleeper = GameObject::Create("sleeper");
    sleeper.SetActive(false);
    // Added while the object is off, this Recorder has never been woken; being switched on must
    // put it into the running order as well.
    sleeper.AddComponent<Recorder>();
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a", "late"}));
    sleeper.SetActive(true);
    Frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a", "late", "sleeper"}));
}

namespace {

// Many component types, so that the cast cache of one target type must hold several in one place.
template <int N>
class Kind : public std::conditional_t<N % 3 == 0, Marker, Behaviour> {};

// Adds one component per number to the object, in order, through a fold over the comma. Of the 150
// kinds used below, every third derives from Marker, 50 in all, and the others straight from
// Behaviour.
template <int... N>
void AddKinds(GameObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Kind<N>>(), ...);
}

}  // namespace

TEST_F(ObjectTest, ComponentCastsStayRightWhenManyTypesShareItsCache) {
    GameObject& object = GameObject::Create("kinds");
    AddKinds(object, std::make_integer_sequence<int, 150>{});
    // Later passes repeat the same casts after the earlier ones have used the cache, so an answer
    // overwritten or mixed up between types shows as well.
    for (int pass = 0; pass < 3; ++pass) {
        for (auto& component : object.components()) {
            Component* c = component.get();
            EXPECT_EQ(ComponentCast<Marker>(c), dynamic_cast<Marker*>(c));
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
        }
    }
}
