// The preference store front over the in-memory backend: typed reads, defaults, key management, dump.
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::PlayerPrefs;

namespace {

// Checks typed reads and writes, deletion and the JSON dump of PlayerPrefs. PlayerPrefs is used
// through static calls on one shared backend, so values would leak from test to test. The fixture
// therefore resets the backend before each test, and again afterwards so that nothing stays behind
// for other suites.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetBackend(nullptr); }
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

TEST_F(Prefs, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "0"), "0");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(Prefs, ReadOfAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 3);
    // An int is not converted to a float: a read of another type acts as if the key were absent.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", -1), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "12");
    // A write of another type replaces the value and its type.
    PlayerPrefs::SetFloat("i", 0.5f);
    // The key now holds a float, so the int read that gave 3 above falls back to its default.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("i"), 0.5f);
}

TEST_F(Prefs, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    // Deleting an absent key is allowed and has no effect.
    PlayerPrefs::DeleteKey("never-there");
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 9);
}

TEST_F(Prefs, DumpKeepsTypesAndShortFloats) {
    PlayerPrefs::SetInt("int", -4);
    PlayerPrefs::SetFloat("money", 0.1f);
    PlayerPrefs::SetString("text", "0");
    PlayerPrefs::SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
    nlohmann::json dump = PlayerPrefs::Dump();
    // Keys come out sorted, NaN becomes null, and 0.1f prints as 0.1 without the extra digits it
    // would show as a double. The string "0" keeps its quotes, so it stays distinct from a number.
    EXPECT_EQ(dump.dump(), R"({"broken":null,"int":-4,"money":0.1,"text":"0"})");
}

TEST_F(Prefs, SetBackendSwapsTheStore) {
    PlayerPrefs::SetInt("a", 1);
    // Ownership of the new store passes to PlayerPrefs. The old values are not carried over.
    PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

}  // namespace
