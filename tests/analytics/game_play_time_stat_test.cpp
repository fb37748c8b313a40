// Play time: counted in game time, saved every 30 s and at pause and quit, stored the same under any locale.
#include "analytics/game_play_time_stat.h"

#include "core/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using namespace engine;
using Orvix::Analytics::GamePlayTimeStat;

namespace {

// Checks how play time is counted, written as text and read back by a later run. The preferences
// backend is set once per test and outlives the worlds built in the test body, so a second world
// finds what the first one stored. TearDown drops it, so nothing passes on to the next test.
struct PlayTimeTest : ::testing::Test {
    void SetUp() override { PlayerPrefs::SetBackend(std::make_unique<MemoryPrefs>()); }
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

TEST_F(PlayTimeTest, AKilledRunKeepsThePlayUpToTheLastPeriodicSave) {
    {
        World world;
        GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
        world.StepFor(65, 0.25f);
        // No quit: the run is killed here.
    }
    World next;
    auto& stat = GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
    // With a save every 30 s, 65 s of play leaves about 60 stored. The upper bound shows that
    // destroying the world without quitting does not save the last five.
    EXPECT_GE(stat.GamePlayTime, 60.0);
    EXPECT_LT(stat.GamePlayTime, 61.0);
}

TEST_F(PlayTimeTest, PauseAndQuitSaveAndTimeScaleZeroStopsTheCount) {
    World world;
    auto& stat = GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
    world.StepFor(2, 0.25f);
    world.SetApplicationPaused(true);
    EXPECT_EQ(PrefKey::GamePlayTime.Get(), "2");
    world.time().timeScale = 0;
    world.StepFor(5, 0.25f);
    EXPECT_EQ(stat.GamePlayTime, 2.0);
    world.time().timeScale = 1;
    world.StepFor(0.5f, 0.25f);
    world.Quit();
    // 2 s before time stopped plus 0.5 s after it; steps of 0.25 add up exactly in binary, so the
    // text has no stray digits.
    EXPECT_EQ(PrefKey::GamePlayTime.Get(), "2.5");
}

TEST_F(PlayTimeTest, StoredTextReadsBackUnderADecimalCommaLocale) {
    // A locale whose decimal mark is a comma, for C++ streams and, where installed, for the C library.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so nothing here deletes it.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // A null name only queries. The result is copied because later setlocale calls may overwrite
    // the returned text.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;

    EXPECT_EQ(GamePlayTimeStat::FormatPlayTime(1234.5), "1234.5");
    {
        World world;
        auto& stat = GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
        stat.GamePlayTime = 1234.5;
        world.Quit();
    }
    World next;
    auto& stat = GameObject::Create("stat").AddComponent<GamePlayTimeStat>();
    // Text written as "1234,5" would come back as 0 here.
    EXPECT_DOUBLE_EQ(stat.GamePlayTime, 1234.5);

    // Both locales are process-wide and would otherwise leak into later tests.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
}

TEST_F(PlayTimeTest, TextThatIsNotANumberCountsAsZero) {
    struct Case {
        const char* stored;
        double read;
    };
    // The whole text has to be a number: "12,5" and "7 " give 0, not 12 and 7. Negative values and
    // nan count as 0 too.
    for (const Case& c : {Case{"0", 0}, Case{"90.25", 90.25}, Case{"12,5", 0}, Case{"abc", 0}, Case{"", 0},
                          Case{"-4", 0}, Case{"nan", 0}, Case{"7 ", 0}})
        EXPECT_EQ(GamePlayTimeStat::ParsePlayTime(c.stored), c.read) << c.stored;
}

}  // namespace
