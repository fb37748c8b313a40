// Attribution and social SDK start-up: connects at start and on every resume, activation once initialised,
// play stopped while the SDK covers the game.
#include "analytics/attribution_link.h"
#include "analytics/game_play_time_stat.h"
#include "analytics/social_sdk_controller.h"
#include "platform/attribution.h"
#include "platform/debug_log.h"
#include "platform/prefs.h"
#include "platform/social.h"
#include "platform/time.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Runs the attribution and social components in a simulated world, with recording backends in
// place of the platform services. SetUp hands each recorder over to its engine facade and keeps a
// raw pointer, through which the tests read the calls made and choose what the next one answers.
// Those pointers hold only until TearDown clears the backends, which happens before the world
// member is destroyed.
struct ServicesTest : ::testing::Test {
    void SetUp() override {
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
        auto a = std::make_unique<engine::RecordingAttribution>();
        attribution = a.get();
        engine::Attribution::SetBackend(std::move(a));
        auto s = std::make_unique<engine::RecordingSocial>();
        social = s.get();
        engine::Social::SetBackend(std::move(s));
    }
    void TearDown() override {
        engine::Attribution::SetBackend(nullptr);
        engine::Social::SetBackend(nullptr);
        engine::PlayerPrefs::SetBackend(nullptr);
    }
    engine::World world;
    engine::RecordingAttribution* attribution = nullptr;
    engine::RecordingSocial* social = nullptr;
};

}  // namespace

TEST_F(ServicesTest, AttributionConnectsAtStartAndOnEveryReturnFromTheBackground) {
    // The key is assigned after AddComponent returns, so it can reach the recorder only if
    // connecting waits for the first step.
    GameObject::Create("link").AddComponent<Orvix::Analytics::AttributionLink>().SdkKey = "key-123456789";
    world.Step(0.1f);
    ASSERT_EQ(attribution->connects.size(), 1u);
    EXPECT_EQ(attribution->connects[0].sdkKey, "key-123456789");
    EXPECT_EQ(attribution->connects[0].store, engine::AppStoreType::GooglePlay);
    world.SetApplicationPaused(true);
    EXPECT_EQ(attribution->connects.size(), 1u) << "leaving alone connects nothing";
    world.SetApplicationPaused(false);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // One connect at start plus two resumes makes three; the second pause adds none.
    EXPECT_EQ(attribution->connects.size(), 3u);
}

TEST_F(ServicesTest, SocialSdkIsInitialisedOnceThenTheAppActivationIsReported) {
    struct Case {
        const char* name;
        bool initialised, initSucceeds;
        int inits, activations;
        bool failureLogged;
    };
    for (const Case& c :
         {Case{"already up", true, true, 0, 1, false}, Case{"starts", false, true, 1, 1, false},
          Case{"fails", false, false, 1, 0, true}}) {
        social->initialized = c.initialised;
        social->initSucceeds = c.initSucceeds;
        // One recorder serves all three cases, so its counters go back to zero before each.
        social->inits = social->activations = 0;
        engine::Debug::StartCapture();
        // No step follows, so initialisation and activation have to be finished by the time
        // AddComponent returns.
        GameObject::Create("social").AddComponent<Orvix::Analytics::SocialSdkController>();
        bool logged = false;
        for (const auto& entry : engine::Debug::StopCapture())
            logged |= entry.message.find("social platform SDK") != std::string::npos;
        EXPECT_EQ(social->inits, c.inits) << c.name;
        EXPECT_EQ(social->activations, c.activations) << c.name;
        EXPECT_EQ(logged, c.failureLogged) << c.name;
    }
}

TEST_F(ServicesTest, WhileTheSdkCoversTheGameTimeStandsStillAndPlayTimeDoesNotGrow) {
    GameObject& o = GameObject::Create("analytics");
    auto& stat = o.AddComponent<Orvix::Analytics::GamePlayTimeStat>();
    o.AddComponent<Orvix::Analytics::SocialSdkController>();
    world.StepFor(1, 0.25f);
    // The controller must have registered its callback by now. Its argument says whether the game
    // is visible: false freezes time, true lets it run again.
    ASSERT_TRUE(social->onHideUnity);
    social->onHideUnity(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    world.StepFor(2, 0.25f);
    EXPECT_DOUBLE_EQ(stat.GamePlayTime, 1.0);
    social->onHideUnity(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    world.StepFor(1, 0.25f);
    // One second before the cover and one after it make 2.0; the two covered seconds add nothing.
    EXPECT_DOUBLE_EQ(stat.GamePlayTime, 2.0);
}
