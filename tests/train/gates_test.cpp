// Gates: the doors' spin and slow-down with the texture scroll, and the special gates' lock, pay and burst.
#include "core/pref_keys.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "scenes/game_scene.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/specail_flag.h"

#include <gtest/gtest.h>

namespace {

// Covers two kinds of gate in steps of a sixtieth of a second. The plain gate is built by hand
// without the game scene: starting it turns the doors and scrolls the textures, and stopping it
// slows the spin until everything rests at a fixed offset. The special gates come from the real
// scene on rail 1, where they stay hidden until unlocked, keep the unlock in the saved prefs,
// raise the multiplier of passing carts and play a guarded particle burst.
constexpr float kFrame = 1.0f / 60.0f;

struct GateFixture {
    engine::World world;
    Orvix::RailFlag* gate = nullptr;
    engine::MeshRenderer* lights = nullptr;

    GateFixture() {
        engine::GameObject& root = engine::GameObject::Create("gate");
        gate = &root.AddComponent<Orvix::RailFlag>();
        auto part = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& o = engine::GameObject::Create(name, &root.transform());
            // Each part gets a material of its own, so a scrolled offset on one renderer cannot
            // show up on another.
            o.AddComponent<engine::MeshRenderer>().SetMaterial(std::make_shared<engine::SceneMaterial>());
            return o;
        };
        gate->leftDoor = &part("left");
        gate->rightDoor = &part("right");
        gate->leftDoorRenderer = gate->leftDoor->GetComponent<engine::MeshRenderer>();
        gate->rightDoorRenderer = gate->rightDoor->GetComponent<engine::MeshRenderer>();
        lights = part("lights").GetComponent<engine::MeshRenderer>();
        gate->lights = lights;
        gate->endColorOffsetvalue = 1;
        gate->colorLerpTime = 1;
        // With a slow-down of 1 s and an end spin of 0, the spin left at any moment is simply the
        // starting spin times the time remaining.
        gate->_stopTimerDuration = 1;
        gate->endTurnSpeed = 0;
        world.Step(kFrame);
    }
    void Run(float seconds) { world.StepFor(seconds, kFrame); }
    float DoorYaw() const { return gate->rightDoor->transform().localEulerAngles().y; }
};

}  // namespace

TEST(RailFlag, DoorsRampUpScrollThenSlowDownAndRest) {
    GateFixture f;
    f.gate->DoorAnimStart();
    EXPECT_FLOAT_EQ(f.gate->turnSpeed, 5);
    f.gate->turnUp = true;  // as after an earlier slow-down: the spin ramps by 50 a second
    f.Run(0.5f);
    // 5 + 50 * 0.5 = 30. One frame more or less changes the spin by about 0.83, which the
    // tolerance of 1 covers.
    EXPECT_NEAR(f.gate->turnSpeed, 30, 1.0f);
    EXPECT_NE(f.DoorYaw(), 0) << "the doors turn every frame";
    const glm::vec2 scrolled = f.lights->material().mainTextureOffset;
    // The scroll covers an offset of 1 in 1 s, so half a second should land near the middle.
    EXPECT_GT(scrolled.x, 0.3f);
    EXPECT_LT(scrolled.x, 0.7f);
    f.Run(1.0f);
    // The ramp passes 50 after about 0.9 s. Had it kept running for the full 1.5 s, the spin would
    // be near 80.
    EXPECT_GT(f.gate->turnSpeed, 50);
    EXPECT_FALSE(f.gate->turnUp) << "the ramp stops once past 50";

    f.gate->DoorAnimStop();
    const float from = f.gate->turnSpeed;
    f.Run(0.5f);
    EXPECT_NEAR(f.gate->turnSpeed, from * 0.5f, from * 0.05f) << "the slow-down lerps to the end spin";
    // 1.1 s since the stop, which is past the 1 s slow-down.
    f.Run(0.6f);
    EXPECT_FALSE(f.gate->_turning);
    for (engine::Renderer* r :
         {f.gate->lights.get(), f.gate->leftDoorRenderer.get(), f.gate->rightDoorRenderer.get()}) {
        EXPECT_EQ(r->material().mainTextureOffset, glm::vec2(0, 0.5f)) << "the resting offset";
        // A scroll tween left alive would move the offset away from its resting value on a later
        // frame.
        EXPECT_FALSE(engine::tween::IsTweening(static_cast<const void*>(r))) << "the scroll is killed";
    }
    const float yaw = f.DoorYaw();
    f.Run(0.5f);
    EXPECT_EQ(f.DoorYaw(), yaw) << "the doors stand still at rest";
}

TEST(RailFlag, RestartDuringTheSlowDownSpinsUntilTheSlowDownEnds) {
    GateFixture f;
    f.gate->DoorAnimStart();
    f.Run(0.2f);
    f.gate->DoorAnimStop();
    f.Run(0.5f);
    f.gate->DoorAnimStart();  // the head comes round again
    EXPECT_FLOAT_EQ(f.gate->turnSpeed, 5);
    // 0.6 s into the slow-down that began before the restart. The next run brings it to 1.2 s,
    // past its end.
    f.Run(0.1f);
    EXPECT_TRUE(f.gate->_turning);
    f.Run(0.6f);
    EXPECT_FALSE(f.gate->_turning) << "the slow-down still ends the spin when its time is up";
    EXPECT_EQ(f.lights->material().mainTextureOffset, glm::vec2(0, 0.5f));
    // Many entries before a stop leave one scroll per renderer, not a pile of endless tweens.
    for (int i = 0; i < 5; ++i) {
        f.gate->DoorAnimStart();
        f.Run(0.05f);
    }
    // Kill returns how many tweens it removed, so 1 means that five starts left a single scroll on
    // this renderer.
    EXPECT_EQ(engine::World::Current()->tweens().Kill(static_cast<const void*>(f.lights)), 1);
}

TEST(SpecailFlag, LockedGateHidesAndEarnsNothingUntilUnlockedForGood) {
    GameWorld w;
    // Has to be set before Start, which builds the rail that the index names.
    PrefKey::RailIndex.Set(1);  // rail 1 has a Shark gate
    w.Start();
    w.RunFor(1.0f);
    ASSERT_EQ(w.rails()._specailFlags.size(), 1u);
    SpecailFlag* gate = w.rails()._specailFlags[0].get();
    EXPECT_FALSE(gate->_flagCollider->enabled());
    EXPECT_FALSE(gate->_meshRenderer->enabled());

    w.rails().AddEpicGate(SpecailFlagType::Shark);
    EXPECT_TRUE(gate->_flagCollider->enabled());
    EXPECT_TRUE(gate->_meshRenderer->enabled());
    EXPECT_EQ(gate->_meshRenderer->sharedMaterial, gate->_normaleMat);
    // The unlock is stored under the gate's own ID, which is how the gate built for the next run
    // finds it.
    EXPECT_EQ(PrefKey::SpecailFlagWatched.Get(gate->FlagID), 1);

    w.world.LoadScene(kGameSceneName);  // the next run
    w.RunFor(1.0f);
    // Loading the scene builds a new gate, so it is fetched again and the old pointer is only
    // compared, not followed.
    SpecailFlag* again = w.rails()._specailFlags[0].get();
    ASSERT_NE(again, gate);
    EXPECT_TRUE(again->_flagCollider->enabled());
    EXPECT_TRUE(again->_meshRenderer->enabled());
}

TEST(SpecailFlag, FiveCartsWithinTwoSecondsPlayOneBurstAndAllEarnOneAndAHalf) {
    GameWorld w;
    PrefKey::RailIndex.Set(1);
    w.Start();
    w.RunFor(1.0f);
    SpecailFlag* gate = w.rails()._specailFlags[0].get();
    // Unlocks the gate first, since a locked one has its collider switched off and no cart could
    // trigger it.
    gate->FlagReward();
    w.Train({0, 0, 0, 0, 0});
    w.carts().SetSpeed(6);
    std::vector<float> paid(5, 0);
    // Stays -1 until the fifth cart has been paid.
    int burstsWhileFive = -1;
    bool burstPlaying = false;
    // Gives up after 3600 frames, so a train that never reaches the gate fails the test instead of
    // hanging it.
    for (int i = 0; i < 60 * 60; ++i) {
        w.Step();
        if (gate->particlePlays == 1 && !burstPlaying) burstPlaying = gate->_particle->isPlaying();
        // Noted in the frame where it is seen, because a plain gate on the same rail can leave the
        // multiplier at 1 again.
        for (std::size_t c = 0; c < 5; ++c)
            if (w.cart(c).moneyMul > 1) paid[c] = w.cart(c).moneyMul;
        // Counted as soon as the last cart is paid, before another lap could start a second burst.
        if (burstsWhileFive < 0 && paid[4] > 0) burstsWhileFive = gate->particlePlays;
        if (burstsWhileFive >= 0) break;
    }
    ASSERT_GE(burstsWhileFive, 0) << "the train never passed the gate";
    EXPECT_EQ(burstsWhileFive, 1) << "the five carts passed within 2 s: one burst";
    for (float m : paid) EXPECT_FLOAT_EQ(m, 1.5f);
    EXPECT_TRUE(burstPlaying) << "the burst is the gate's own effect";
    w.RunFor(2.1f);
    EXPECT_FALSE(gate->_isParticlePlayed) << "the guard lifts after 2 s";
}
