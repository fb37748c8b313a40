// The persisted keys: fresh-store defaults, the level counters' log lines, the composed key texts.
#include "core/player_pref_keys.h"

#include "core/pref_keys.h"
#include "platform/debug_log.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using Orvix::Utilities::PlayerPrefKeys;

namespace {

// Resets the store before and after each test, as it is shared by the whole process. The defaults
// test counts on finding no key at all, and values written here must not reach later tests.
class PrefKeys : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetBackend(nullptr); }
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

// With nothing stored, each value comes from the key's own default. Audio and haptics only have to
// be positive, so those checks accept any value above zero. GamePlayTime is a text, "0", while
// totalPlayTime is a float.
TEST_F(PrefKeys, FreshStoreDefaults) {
    EXPECT_EQ(PlayerPrefKeys::CurrentLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::ReachedLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::CurrentLeague(), 0);
    EXPECT_EQ(PrefKey::PlayerMoney.Get(), 0.0f);
    EXPECT_EQ(PrefKey::IncomeX.Get(), 1.0f);
    EXPECT_EQ(PrefKey::TutorialLv.Get(), 1);
    EXPECT_GT(PrefKey::HasAudio.Get(), 0);
    EXPECT_GT(PrefKey::IsHaptic.Get(), 0);
    EXPECT_EQ(PrefKey::GamePlayTime.Get(), "0");
    EXPECT_EQ(PrefKey::totalPlayTime.Get(), 0.0f);
    for (int i = 0; i < PrefKey::kCartLevels; ++i) EXPECT_EQ(PrefKey::CurrentCart.Get(i), 0);
    EXPECT_TRUE(PlayerPrefs::Keys().empty());  // reading never writes
}

// Checks setter, getter and stored key against each other. The value is also read straight from
// PlayerPrefs, because a setter and getter that shared a wrong key would still agree. The two
// spaces before the 3 are expected: the message ends in one and the join adds another.
TEST_F(PrefKeys, LevelCounterWritesLogTheMessageASpaceAndTheValue) {
    struct Case {
        void (*set)(int);
        int (*get)();
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {PlayerPrefKeys::SetCurrentLevel, PlayerPrefKeys::CurrentLevel, "CurrentLevel",
         "-----> CurrentLevel Set :  3"},
        {PlayerPrefKeys::SetReachedLevel, PlayerPrefKeys::ReachedLevel, "ReachedLevel",
         "-----> ReachedLevel Set :  3"},
        {PlayerPrefKeys::SetCurrentLeague, PlayerPrefKeys::CurrentLeague, "CurrentLeague",
         "-----> CurrentLeague Set :  3"},
    };
    for (const Case& c : cases) {
        // Names the key in every failure inside this pass of the loop.
        SCOPED_TRACE(c.key);
        engine::Debug::StartCapture();
        c.set(3);
        auto lines = engine::Debug::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Log);
        EXPECT_EQ(lines[0].message, c.line);
        // The fallback of -1 differs from both the written 3 and the defaults, so a missing key
        // cannot pass.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 3);
        EXPECT_EQ(c.get(), 3);
    }
}

TEST_F(PrefKeys, ComposedKeyTexts) {
    for (int i = 0; i < PrefKey::kCartLevels; ++i) {
        // Each index gets its own value, so two indexes sharing a key would be noticed.
        PrefKey::CurrentCart.Set(i, 10 + i);
        EXPECT_EQ(PlayerPrefs::GetInt("lv" + std::to_string(i) + "currentCart", -1), 10 + i);
    }
    // The complete list is compared, in order, so a change to kCartLevels or any additional stored
    // key fails here.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{
                                       "lv0currentCart", "lv1currentCart", "lv2currentCart", "lv3currentCart",
                                       "lv4currentCart", "lv5currentCart", "lv6currentCart"}));
    // Key texts must match letter for letter, since a saved value is found only under the exact
    // key it was written with.
    EXPECT_EQ(PrefKey::FirstLvCart.Name(2), "firstlv2Cart");
    EXPECT_EQ(PrefKey::WatchedFlag.Name(12), "watched_flag_12");
    EXPECT_EQ(PrefKey::SpecailFlagWatched.Name("Shark"), "SpecailFlag_watched_flag_Shark");
    PrefKey::SpecailFlagWatched.Set("Dragon", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SpecailFlag_watched_flag_Dragon"), 1);
}

// Composed keys are recognised by their form and not by being stored. "lv3currentCart" has a
// number between its fixed parts and gets a default, while "lvXcurrentCart" has none there and
// gives no value, like an unknown name. The expected defaults are written in each key's own type:
// int, float or text.
TEST_F(PrefKeys, DefaultOfKnowsFixedAndComposedKeys) {
    EXPECT_EQ(PrefKey::DefaultOf("CurrentLevel"), engine::PrefValue(1));
    EXPECT_EQ(PrefKey::DefaultOf("IncomeX"), engine::PrefValue(1.0f));
    EXPECT_EQ(PrefKey::DefaultOf("GamePlayTime"), engine::PrefValue(std::string("0")));
    EXPECT_EQ(PrefKey::DefaultOf("lv3currentCart"), engine::PrefValue(0));
    EXPECT_EQ(PrefKey::DefaultOf("watched_flag_7"), engine::PrefValue(0));
    EXPECT_EQ(PrefKey::DefaultOf("SpecailFlag_watched_flag_Shark"), engine::PrefValue(0));
    EXPECT_FALSE(PrefKey::DefaultOf("lvXcurrentCart"));
    EXPECT_FALSE(PrefKey::DefaultOf("NoSuchKey"));
}

}  // namespace
