// ActiveAfterTime: the play-time threshold, the key that remembers it, the audit rule and the notification.
#include "core/active_after_time.h"

#include "ads/ad_manager.h"
#include "analytics/game_play_time_stat.h"
#include "core/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;
using Orvix::Analytics::GamePlayTimeStat;
using Orvix::Utilities::ActiveAfterTime;

namespace {

// Checks when ActiveAfterTime switches an object on, with a fresh in-memory store for each test. A
// Run stands for one launch of the game: it has its own world and play time, while the store
// outlives it, so a second Run in the same test acts as a restart. Tests set the play time
// directly and then step the world, as the rule makes its decision during a frame.
struct ActiveAfterTimeTest : ::testing::Test {
    void SetUp() override { PlayerPrefs::SetBackend(std::make_unique<MemoryPrefs>()); }
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }

    // One run: the play-time stat, the shown object (off) and its ActiveAfterTime.
    struct Run {
        // Declared first because the objects below are created into it, and members are
        // initialised in the order of declaration.
        World world;
        GamePlayTimeStat& stat = GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
        GameObject& shown = GameObject::Create("shown");
        ActiveAfterTime& rule = GameObject::Create("rule").AddComponent<ActiveAfterTime>();
        // The rule gets all its settings before the first frame, and the shown object starts off,
        // so a later change comes from the rule.
        Run(float afterTime, bool hideInAudit = false) {
            shown.SetActive(false);
            rule.go = &shown;
            rule.AfterTime = afterTime;
            rule.ActiveKey = "shownKey";
            rule.hideInAudit = hideInAudit;
        }
    };
};

TEST_F(ActiveAfterTimeTest, ShowsAtTheThresholdAndForGoodAfterARestart) {
    {
        Run run(120);
        run.stat.GamePlayTime = 119;
        // Play time starts one second short of 120. Half a second is not enough; the two steps
        // that follow cover the rest.
        run.world.Step(0.5f);
        EXPECT_FALSE(run.shown.activeSelf());
        EXPECT_FALSE(run.rule.hasActive());
        run.world.Step(0.34f);
        run.world.Step(0.34f);
        EXPECT_TRUE(run.shown.activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("shownKey"), 1);
    }
    Run next(120);  // play time back to 0 in memory: the key alone decides
    next.world.Step(0.016f);
    EXPECT_TRUE(next.shown.activeSelf());
}

TEST_F(ActiveAfterTimeTest, AuditRuleAndShortThresholdsKeepItOff) {
    {
        Run audit(1, true);  // hidden in audit: no remote configuration here, so it stays off
        audit.rule.AfterTime = 10;
        audit.stat.GamePlayTime = 50;
        // Switched on beforehand, so the rule must actively turn it off and not merely leave it
        // alone.
        audit.shown.SetActive(true);
        audit.world.Step(0.016f);
        EXPECT_FALSE(audit.shown.activeSelf());
    }
    for (const bool inAudit : {true, false}) {
        Run configured(1, true);
        auto& ads = GameObject::Create("ads").AddComponent<ADManager>();
        // The threshold is still 1 here, under the 3 s below which nothing is decided, so the ad
        // manager gets a first frame before its configuration is put in place.
        configured.world.Step(0.016f);
        ads.remoteGameConfig = RemoteGameConfig{};
        ads.remoteGameConfig->inAudit = inAudit;
        configured.rule.AfterTime = 10;
        configured.stat.GamePlayTime = 50;
        configured.world.Step(0.016f);
        EXPECT_EQ(configured.shown.activeSelf(), !inAudit) << "a configuration out of audit lets it show";
        // The pass out of audit stores the key, which would make the short-threshold run below
        // show its object at once.
        PlayerPrefs::DeleteKey("shownKey");
    }
    Run shortTime(2);  // below 3 s nothing is decided
    shortTime.stat.GamePlayTime = 50;
    shortTime.world.Step(0.016f);
    EXPECT_FALSE(shortTime.shown.activeSelf());
    EXPECT_FALSE(shortTime.rule.hasActive());
}

TEST_F(ActiveAfterTimeTest, TheNotificationReplacesTheFirstShowingThenTheKeyShowsIt) {
    Run run(5);
    run.stat.GamePlayTime = 6;
    int raised = 0;
    run.rule.OnActiveAction.Add([&] { ++raised; });
    run.world.Step(0.016f);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(run.shown.activeSelf());
    // The first frame only raised the event. In this one the remembered key shows the object,
    // without raising again.
    run.world.Step(0.016f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(run.shown.activeSelf());
}

}  // namespace
