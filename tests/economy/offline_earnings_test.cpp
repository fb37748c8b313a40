// Offline earnings: the amount for a time away, and the card on the real game screen.
#include "economy/offline_earnings.h"

#include "ads/ad_manager.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "offers/rw_manager.h"
#include "platform/input.h"
#include "platform/scripted_ads.h"
#include "platform/ui.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Tests the pay for time away, first as a bare formula, then through the card in a started game
// world. World tests go through StartAway, which writes the settings, carts and last-seen stamp
// before starting the world, because the start itself works out the amount. That amount waits in
// OfflinePending until a collect moves it to the balance. The ad tests add a scripted ad backend
// and tap the buttons by screen position.
TEST(OfflineEarningFor, CapsTheTimeAwayAndRefusesWhatIsNotAnAbsence) {
    OfflineEarningsSettings on;
    on.rate = 0.5f;
    on.capSeconds = 3600;
    on.minAwaySeconds = 60;
    OfflineEarningsSettings off = on;
    off.enabled = false;
    // The amount is the time away, limited to the cap, times the earning per second times the
    // rate: 7200 seconds count as 3600, so 3600 * 2 * 0.5 = 3600. The minimum is inclusive: 60
    // seconds pay, 59 do not.
    struct Case {
        const char* what;
        double away, perSecond;
        OfflineEarningsSettings settings;
        double expected;
    } cases[] = {
        {"two hours with a one-hour cap pays one hour", 7200, 2, on, 3600 * 2 * 0.5},
        {"within the cap pays all of it", 600, 2, on, 600 * 2 * 0.5},
        {"exactly the shortest absence counts", 60, 2, on, 60 * 2 * 0.5},
        {"a short absence pays nothing", 59, 2, on, 0},
        {"a clock moved back pays nothing", -7200, 2, on, 0},
        {"switched off pays nothing", 7200, 2, off, 0},
        {"an empty train pays nothing", 7200, 0, on, 0},
        {"a nonsense rate pays nothing", 7200, std::nan(""), on, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OfflineEarningFor(c.away, c.perSecond, c.settings), c.expected) << c.what;
}

// Whole seconds since the Unix epoch, the unit in which LastSeenTime is stored as text.
std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

class WelcomeBackTest : public ::testing::Test {
protected:
    // The ad backend is global, so it is reset here, where it also happens when an ASSERT ends the
    // test early.
    ~WelcomeBackTest() override { engine::Ads::SetBackend(nullptr); }

    // Three level-0 carts on the first rail, last seen `away` seconds ago. With `remote`, the ad manager
    // and the gateway run on a scripted package and hold that configuration.
    void StartAway(std::int64_t away, bool enabled = true, std::optional<RemoteGameConfig> remote = {}) {
        GameData data = GameWorld::ShippedData();
        data.offline.enabled = enabled;
        data.offline.rate = 0.5f;
        data.offline.capSeconds = 3600;
        data.offline.minAwaySeconds = 60;
        // emplace destroys the previous world before building the next, so one test can call
        // StartAway several times. Pointers into the old world are dead from here on, and offline
        // is looked up again below.
        w.emplace(data);
        if (remote) {
            auto backend = std::make_unique<engine::ScriptedAds>();
            // The raw pointer is taken before ownership moves to the engine; tests use it to
            // change the script while the world runs.
            ads = backend.get();
            engine::Ads::SetBackend(std::move(backend));
            auto& manager = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
            manager.VideoADUnit = "video";
            // Set before the world starts, so the absence check made at startup already sees the
            // remote switch.
            manager.remoteGameConfig = remote;
            engine::GameObject::Create("RWManager").AddComponent<RWManager>();
        }
        // Three carts at level 0 give the train an idle rate; with no carts the rate would be 0
        // and nothing would be owed.
        PrefKey::CurrentCart.Set(0, 3);
        // Has to be in place before Start, which reads it. A negative away puts the stamp in the
        // future, like a clock that was moved back.
        PrefKey::LastSeenTime.Set(std::to_string(SystemNow() - away));
        w->Start();
        offline = w->world.FindFirstObjectOfType<OfflineEarnings>();
        ASSERT_NE(offline, nullptr);
    }
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        engine::Input::Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
        w->Step(2);  // press, then release
    }
    bool DoubleShown() const {
        // activeInHierarchy also turns false when a parent is hidden, so a closed card counts as
        // no double button.
        return offline->collectX2Button && offline->collectX2Button->gameObject().activeInHierarchy();
    }
    std::optional<GameWorld> w;
    engine::ScriptedAds* ads = nullptr;
    OfflineEarnings* offline = nullptr;
};

TEST_F(WelcomeBackTest, TwoHoursAwayWithAnHourCapPaysAnHourOnceCollected) {
    StartAway(7200);
    const double perSecond = offline->IdleRatePerSecond();
    ASSERT_GT(perSecond, 0);
    // Uses the game's own idle rate, so the test holds when the shipped cart values change. The
    // floor matches the whole number kept in OfflinePending.
    const int expected = static_cast<int>(std::floor(3600 * perSecond * 0.5));
    EXPECT_EQ(PrefKey::OfflinePending.Get(), expected);
    EXPECT_TRUE(offline->cardShown());
    // Nothing reaches the balance until the player collects.
    EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney(), 0);

    // The stamp moved to now: checking again (a resume straight away) pays nothing more.
    offline->CheckAway();
    EXPECT_EQ(PrefKey::OfflinePending.Get(), expected);

    offline->Collect();
    EXPECT_FALSE(offline->cardShown());
    EXPECT_EQ(PrefKey::OfflinePending.Get(), 0);
    EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney(), static_cast<float>(expected));
}

TEST_F(WelcomeBackTest, AWatchedVideoPaysDoubleAndAClosedOneLeavesPlainCollect) {
    StartAway(7200, true, RemoteGameConfig{});
    const int pending = PrefKey::OfflinePending.Get();
    ASSERT_GT(pending, 0);
    w->RunFor(0.5f);  // the first video loads
    ASSERT_TRUE(DoubleShown()) << "a video is ready";

    // The script is changed before the tap so that the video this tap opens ends without a reward.
    ads->script.closeBeforeReward = true;
    Tap(offline->collectX2Button.get());
    w->RunFor(0.5f);
    EXPECT_TRUE(offline->cardShown()) << "a video closed early pays nothing and keeps the card";
    EXPECT_EQ(PrefKey::OfflinePending.Get(), pending);

    ads->script.closeBeforeReward = false;
    // The button shows only while a video is ready, so this also proves that another one loaded
    // after the first was used up.
    ASSERT_TRUE(DoubleShown()) << "the next video is ready";
    Tap(offline->collectX2Button.get());
    w->RunFor(0.5f);
    EXPECT_FALSE(offline->cardShown());
    EXPECT_EQ(PrefKey::OfflinePending.Get(), 0);
    // Exactly twice the pending amount: the plain amount is not paid on top of the doubled one.
    EXPECT_FLOAT_EQ(Orvix::Economy::GameEconomy::PlayerMoney(), 2.0f * static_cast<float>(pending));
}

TEST_F(WelcomeBackTest, NoDoubleWithoutAVideo) {
    StartAway(7200, true, RemoteGameConfig{});
    // With no fill no video becomes ready, so only the plain collect button can close the card.
    ads->script.fill = false;
    w->RunFor(0.5f);
    EXPECT_TRUE(offline->cardShown());
    EXPECT_FALSE(DoubleShown());
    Tap(offline->collectButton.get());
    EXPECT_FALSE(offline->cardShown());
    EXPECT_GT(Orvix::Economy::GameEconomy::PlayerMoney(), 0);
}

TEST_F(WelcomeBackTest, NothingForAClockMovedBackOrWhenSwitchedOff) {
    StartAway(-3600);
    EXPECT_EQ(PrefKey::OfflinePending.Get(), 0);
    EXPECT_FALSE(offline->cardShown());
    // The stamp from the future is replaced, so the next absence is measured from now.
    EXPECT_LE(std::stoll(PrefKey::LastSeenTime.Get()), SystemNow());

    StartAway(7200, false);
    EXPECT_EQ(PrefKey::OfflinePending.Get(), 0);
    EXPECT_FALSE(offline->cardShown());

    // The local settings stay enabled in this case, so the remote switch alone is enough to stop
    // the payout.
    RemoteGameConfig off;
    off.offlineEarnings = false;
    StartAway(7200, true, off);
    EXPECT_EQ(PrefKey::OfflinePending.Get(), 0) << "the remote configuration switched it off";
    EXPECT_FALSE(offline->cardShown());
}

TEST_F(WelcomeBackTest, AnUncollectedAmountWaitsForTheNextRun) {
    StartAway(7200);
    const int first = PrefKey::OfflinePending.Get();
    ASSERT_GT(first, 0);
    // The game closes with the card open; back ten minutes later the card shows both.
    offline->clock = [] { return SystemNow() + 600; };
    // The replaced clock stands in for ten minutes of waiting. 600 seconds is above the 60-second
    // minimum, so a second amount is due.
    offline->CheckAway();
    // Ten minutes alone would pay about a sixth of the first hour, so a larger total shows that
    // the new amount was added and did not replace the old one.
    EXPECT_GT(PrefKey::OfflinePending.Get(), first);
    EXPECT_TRUE(offline->cardShown());
}

}  // namespace
