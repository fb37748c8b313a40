// Trigger enter and exit between boxes and spheres, swept fast movers, switched-off colliders, ray casts.
#include "platform/physics.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes "<object> enter|exit <other object>" for every contact it is told about.
class Recorder : public Behaviour {
public:
    // Points at the log shared by the whole scene. It must be set before the first contact, as the
    // callbacks use it unchecked.
    std::vector<std::string>* log = nullptr;
    // Optional hook, skipped when empty. It runs after the line is written, so the contact is on
    // record whatever the hook does to the objects.
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name + " enter " + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(gameObject().name + " exit " + other.gameObject().name);
    }
};

// One world with helpers that build named, recording volumes. All recorders write to the same log,
// so it also shows the order of callbacks across objects.
struct Scene3 {
    World world;
    std::vector<std::string> log;

    // Adds the Recorder here, before the callers add a collider, so a volume's very first contact
    // is heard.
    GameObject& Object(const std::string& name, glm::vec3 at, glm::vec3 eulerDegrees = glm::vec3(0)) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles(eulerDegrees);
        o.AddComponent<Recorder>().log = &log;
        return o;
    }
    // The size is the full edge length: a box of size 1 reaches 0.5 from its center. The returned
    // reference lets a test adjust the collider before the first step.
    BoxCollider& Box(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
        auto& box = Object(name, at, euler).AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, glm::vec3 at, float radius) {
        auto& sphere = Object(name, at).AddComponent<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // Advances by exactly one fixed delta, so that a call stands for one physics step.
    void PhysicsStep() { world.Step(world.time().fixedDeltaTime); }
    // Empties the log as it returns it, so each check sees just what happened since the last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

}  // namespace

struct OverlapCase {
    const char* name;
    // "a" has to be built first: the expected lines name it first, and the exit check moves the
    // first Recorder found.
    std::function<void(Scene3&)> build;  // builds "a" and "b"
    bool overlaps;
};

TEST(Physics, ReportsEnterAndExitForEachShapePair) {
    const glm::vec3 one(1);
    const std::vector<OverlapCase> cases = {
        {"boxes overlapping",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one);
             // The half sizes add up to 1.0, so centers 0.9 apart overlap by 0.1; the next case
             // uses 1.1 and leaves a gap of 0.1.
             s.Box("b", {0.9f, 0, 0}, one);
         },
         true},
        {"boxes apart",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one);
             s.Box("b", {1.1f, 0, 0}, one);
         },
         false},
        {"spheres overlapping",
         [&](Scene3& s) {
             s.Sphere("a", {0, 0, 0}, 0.5f);
             s.Sphere("b", {0, 0.9f, 0}, 0.5f);
         },
         true},
        {"spheres apart",
         [&](Scene3& s) {
             s.Sphere("a", {0, 0, 0}, 0.5f);
             s.Sphere("b", {0, 1.1f, 0}, 0.5f);
         },
         false},
        {"sphere on a box face",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one);
             // The box face is at z = 0.5 and the sphere starts at 0.4.
             s.Sphere("b", {0, 0, 0.9f}, 0.5f);
         },
         true},
        // Inside the box's bounds on every axis, but off its corner.
        {"sphere beside a box corner",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one);
             // The nearest corner is at 0.5 on each axis, 0.4 away on all three, so the distance
             // is 0.4 x sqrt(3), about 0.69, more than the radius 0.5.
             s.Sphere("b", glm::vec3(0.9f), 0.5f);
         },
         false},
        {"box turned 45 degrees reaches a sphere",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one, {0, 45, 0});
             // Turned by 45 degrees, the box reaches about 0.707 along x, past the sphere's start
             // at 0.65. Unturned it would end at 0.5 and miss.
             s.Sphere("b", {1.1f, 0, 0}, 0.45f);
         },
         true},
        {"turned box misses a box inside its bounds",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one, {0, 0, 45});
             // The corner of "b" nearest to "a" is (0.4, 0.4), about 0.57 along the diagonal,
             // while the turned face of "a" lies at 0.5. Their bounds overlap all the same, as "a"
             // reaches 0.707 on x and y.
             s.Box("b", {0.9f, 0.9f, 0}, one);
         },
         false},
        {"turned box touches a box edge on",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one, {0, 0, 45});
             // Here the nearest corner is (0.25, 0.25), about 0.35 along the diagonal and so
             // inside the face at 0.5.
             s.Box("b", {0.75f, 0.75f, 0}, one);
         },
         true},
        // Every face axis overlaps; only an axis across two edges separates them.
        {"boxes edge to edge, apart",
         [&](Scene3& s) {
             s.Box("a", {0, 0, 0}, one);
             // A box test that left out the edge axes would report a contact here.
             s.Box("b", {0, 1, 1.15f}, one, {30, 0, 45});
         },
         false},
        {"box center offset counts",
         [&](Scene3& s) {
             // The offset moves the box to x = 1.5 to 2.5, and the sphere starts at 2.3. Ignoring
             // the offset would leave the box ending at 0.5.
             s.Box("a", {0, 0, 0}, one).center = {2, 0, 0};
             s.Sphere("b", {2.8f, 0, 0}, 0.5f);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene3 s;
        c.build(s);
        s.PhysicsStep();  // volumes that start overlapping enter on the first step
        if (!c.overlaps) {
            EXPECT_EQ(s.Take(), Log{});
            continue;
        }
        // Both sides are told, the one created first before the other.
        EXPECT_EQ(s.Take(), (Log{"a enter b", "b enter a"}));
        s.PhysicsStep();
        EXPECT_EQ(s.Take(), Log{}) << "no repeat while staying in contact";
        // Moves one volume far out of reach. The pair overlapped before the move, so the step must
        // report an exit and no new enter.
        s.world.FindFirstObjectOfType<Recorder>()->transform().Translate({50, 0, 0});
        s.PhysicsStep();
        EXPECT_EQ(s.Take(), (Log{"a exit b", "b exit a"}));
    }
}

TEST(Physics, ScaledParentScalesTheVolumes) {
    Scene3 s;
    GameObject& parent = GameObject::Create("parent");
    // Stretches y alone, yet the sphere below grows in all directions: its contact with "b" is
    // along x, where 1.5 + 0.5 exceeds the distance 1.9 and the unscaled 0.5 + 0.5 would not.
    parent.transform().SetLocalScale({1, 3, 1});
    s.Sphere("a", {0, 0, 0}, 0.5f).transform().SetParent(&parent.transform(), false);  // radius 1.5 now
    s.Sphere("b", {1.9f, 0, 0}, 0.5f);
    BoxCollider& box = s.Box("c", {0, 0, 0}, glm::vec3(1));
    box.transform().SetParent(&parent.transform(), false);
    // Placed before the first step, so the box is never tested at the origin, where it would
    // overlap "a".
    box.transform().SetLocalPosition({0, 5, 0});  // y = 15 in the world, reaching 1.5 up and down
    // The box top is at 16.5 and the sphere's lowest point at 16.4, so they meet just because the
    // parent scales the box's height.
    s.Sphere("d", {0, 15 + 1.5f + 0.4f, 0}, 0.5f);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), (Log{"a enter b", "b enter a", "c enter d", "d enter c"}));
}

TEST(Physics, FastMoverGetsEnterThenExitForEveryFlagItCrossed) {
    Scene3 s;
    s.Box("flag1", {-5, 0, 0}, {0.2f, 2, 2});
    s.Box("flag2", {5, 0, 0}, {0.2f, 2, 2}, {0, 30, 0});
    SphereCollider& cart = s.Sphere("cart", {-25, 0, 0}, 0.1f);
    // Gives the cart a known starting pose; the next step sweeps from there.
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
    // A jump of 50 units in one step. Neither end of it touches a flag, so testing end positions
    // alone would find nothing.
    cart.transform().SetPosition({25, 0, 0});
    s.PhysicsStep();
    // Contacts come in order along the path, so flag1 is entered and left before flag2 is entered.
    EXPECT_EQ(s.Take(), (Log{"flag1 enter cart", "cart enter flag1", "flag1 exit cart", "cart exit flag1",
                             "flag2 enter cart", "cart enter flag2", "flag2 exit cart", "cart exit flag2"}));

    // A turning box swept through a thin flag, ending inside a second one: enter, exit, enter.
    Scene3 t;
    t.Box("thin", {0, 0, 0}, {0.05f, 1, 1});
    t.Box("wide", {10, 0, 0}, {1, 1, 1});
    BoxCollider& mover = t.Box("mover", {-10, 0, 0}, {0.1f, 0.1f, 0.1f});
    t.PhysicsStep();
    mover.transform().SetPositionAndRotation({10, 0, 0}, Euler({0, 90, 0}));
    t.PhysicsStep();
    // The mover ends inside "wide", so that contact stays open and has no exit.
    EXPECT_EQ(t.Take(), (Log{"thin enter mover", "mover enter thin", "thin exit mover", "mover exit thin",
                             "wide enter mover", "mover enter wide"}));
}

TEST(Physics, SkipSweepTreatsAJumpAsAJump) {
    Scene3 s;
    s.Box("flag", {0, 0, 0}, {0.2f, 2, 2});
    SphereCollider& cart = s.Sphere("cart", {-25, 0, 0}, 0.1f);
    s.PhysicsStep();
    cart.transform().SetPosition({25, 0, 0});
    // Called after the move and before the step. Without it the cart would be swept through the
    // flag, as in the test above.
    cart.SkipSweep();
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
}

TEST(Physics, AVolumeResizedBetweenStepsIsSweptAtItsNewSize) {
    // "big" ends the first step reaching the spot where "late" then appears; shrunk, it never touches it,
    // so the second step must not start from the first one's big volume.
    Scene3 s;
    SphereCollider& big = s.Sphere("big", {0, 0, 0}, 2);
    s.PhysicsStep();
    // The new radius reaches x = 0.5 and "late" starts at 1.5. The old radius reached 2.
    big.radius = 0.5f;
    s.Sphere("late", {2, 0, 0}, 0.5f);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
}

TEST(Physics, EveryEnabledBehaviourOnBothObjectsHearsTheContact) {
    Scene3 s;
    SphereCollider& a = s.Sphere("a", {0, 0, 0}, 1);
    s.Sphere("b", {0.5f, 0, 0}, 1);
    a.gameObject().AddComponent<Recorder>().log = &s.log;
    auto& off = a.gameObject().AddComponent<Recorder>();
    off.log = &s.log;
    off.SetEnabled(false);
    s.PhysicsStep();
    // "a" appears twice because its two enabled recorders each write a line; the disabled third
    // adds none.
    EXPECT_EQ(s.Take(), (Log{"a enter b", "a enter b", "b enter a"}));
}

TEST(Physics, TagOfTheOtherVolumeIsVisible) {
    Scene3 s;
    s.Sphere("cart", {0, 0, 0}, 1);
    s.Box("flag", {0, 0, 0}, glm::vec3(1)).gameObject().tag = "Flag";
    std::vector<std::string> tags;
    for (Recorder* r : s.world.FindObjectsOfType<Recorder>())
        r->onEnter = [&](Collider& other) {
            tags.push_back(other.tag() + (other.CompareTag("Flag") ? "!" : ""));
        };
    s.PhysicsStep();
    // The cart was created first, so its hook runs first and sees the flag's tag. The flag then
    // sees the cart, which still has the default tag.
    EXPECT_EQ(tags, (Log{"Flag!", "Untagged"}));
}

TEST(Physics, OnlyPairsWithATriggerReport) {
    Scene3 s;
    s.Sphere("a", {0, 0, 0}, 1).isTrigger = false;
    s.Sphere("b", {0, 0, 0}, 1).isTrigger = false;
    s.Sphere("c", {0, 0, 5}, 1).isTrigger = false;
    // Left as a trigger, which is the default; one trigger in a pair is enough for both sides to
    // hear. The 5 units in z keep this pair clear of the first.
    s.Sphere("d", {0, 0, 5}, 1);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), (Log{"c enter d", "d enter c"}));
}

TEST(Physics, SwitchedOffCollidersEndTheirContactsSilently) {
    Scene3 s;
    SphereCollider& a = s.Sphere("a", {0, 0, 0}, 1);
    SphereCollider& b = s.Sphere("b", {0, 0, 0}, 1);
    s.PhysicsStep();
    s.Take();

    // Disabling drops the contact without an exit, so code that counts enters and exits cannot
    // rely on them matching.
    a.SetEnabled(false);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
    a.SetEnabled(true);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), (Log{"a enter b", "b enter a"})) << "still overlapping: a fresh contact";

    b.gameObject().SetActive(false);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
    b.gameObject().SetActive(true);
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), (Log{"a enter b", "b enter a"}));

    Destroy(b.gameObject());
    s.PhysicsStep();  // the destroy lands at the end of this frame
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
    EXPECT_EQ(s.world.physics().contactCount(), 0u);
    // If a contact with the destroyed volume had survived, moving away would now report its exit.
    a.transform().Translate({10, 0, 0});
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
}

TEST(Physics, CallbacksMayDestroyDeactivateOrCreateVolumes) {
    Scene3 s;
    // Created before the flags, so the cart's callback runs first and its changes are in place
    // when flag1 is told.
    SphereCollider& cart = s.Sphere("cart", {-10, 0, 0}, 0.1f);
    s.Box("flag1", {-5, 0, 0}, {0.2f, 2, 2});
    SphereCollider& flag2 = s.Sphere("flag2", {5, 0, 0}, 0.2f);
    s.PhysicsStep();
    auto* recorder = cart.GetComponent<Recorder>();
    int created = 0;
    recorder->onEnter = [&](Collider& other) {
        if (other.gameObject().name != "flag1") return;
        flag2.gameObject().SetActive(false);  // its contact later in this step is dropped
        // The destroy is deferred, so flag1 still gets its own enter and exit within this step.
        Destroy(other.gameObject());
        // Adds a collider while contacts are being reported. At x = 100 it touches nothing, so it
        // leaves no lines in the log.
        s.Sphere("spawned", {100, 0, 0}, 1);
        ++created;
    };
    cart.transform().SetPosition({10, 0, 0});
    s.PhysicsStep();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(s.Take(), (Log{"cart enter flag1", "flag1 enter cart", "cart exit flag1", "flag1 exit cart"}));
    s.PhysicsStep();
    EXPECT_EQ(s.Take(), Log{});
    // The cart, the spawned sphere and flag2, which still counts while inactive; flag1 is gone.
    EXPECT_EQ(s.world.physics().colliderCount(), 3u);
}

TEST(Physics, RaycastFindsTheNearestEnabledVolume) {
    Scene3 s;
    s.Sphere("far", {10, 0, 0}, 1);
    s.Box("near", {5, 0, 0}, glm::vec3(2));
    // Would be the nearest hit, at 2.5, if it were enabled.
    s.Box("off", {3, 0, 0}, glm::vec3(1)).SetEnabled(false);
    s.Sphere("around", {0, 0, 0}, 0.5f);  // holds the origin: not a hit
    s.Box("aside", {5, 3, 0}, glm::vec3(1));

    RaycastHit hit;
    // The direction has length 2, yet the distance comes out as 4 world units to the box face: the
    // length of the direction does not scale it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 4, 1e-5);
    EXPECT_NEAR(hit.point.x, 4, 1e-5);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);

    // The limit ends 0.1 short of the face at 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));

    const auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    // "near" at 4 and "far" at 9, in that order. The sphere around the origin, the disabled box
    // and the box off to the side are left out.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject().name, "far");
    EXPECT_NEAR(all[1].distance, 9, 1e-5);

    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}
