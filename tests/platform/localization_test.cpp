// Localisation tables, run-time tokens in localised texts, and the handling of bad tables and keys.
#include "platform/localization.h"
#include "platform/debug_log.h"
#include "platform/text.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
// Loads string tables and checks the texts they produce. A text is looked up by key, then each
// {[name]} in it is replaced by a value from the LocalizationParams on the same object or a
// parent. A new value or a new table updates the visible text at once, with no frame in between.
// The table is global, so each test here starts from a small English one and clears it afterwards.
struct LocalizationFixture : ::testing::Test {
    World world;
    void SetUp() override {
        Localization::Clear();
        ASSERT_TRUE(Localization::LoadFromString(R"({"Loading": "Loading{[LoadingToken]}",
            "Score": "{[who]} has {[n]} coins", "Plain": "Hello"})",
                                                 "en"));
    }
    void TearDown() override { Localization::Clear(); }
};

// Counts warnings only, so other captured lines do not affect the result.
int Warnings(const std::vector<LogLine>& lines) {
    return int(
        std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.level == LogLevel::Warning; }));
}
}  // namespace

TEST_F(LocalizationFixture, TheShippedEnglishTableLoads) {
    // Replaces the fixture's table with the one from the assets directory.
    const auto result = Localization::Load(LOOPLINE_TEST_ASSETS, "en");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("Loading"), "Loading{[LoadingToken]}");
}

TEST_F(LocalizationFixture, TokensTakeTheirValuesAtRunTime) {
    GameObject& go = GameObject::Create("Splash");
    Text& text = go.AddComponent<Text>();
    auto& params = go.AddComponent<LocalizationParams>();
    auto& localized = go.AddComponent<LocalizedText>();
    localized.SetKey("Loading");
    EXPECT_EQ(text.text, "Loading");  // a token without a value reads as empty
    params.SetParameterValue("LoadingToken", "..");
    // SetParameterValue has rewritten the text already; LocalizedText needs no call of its own.
    EXPECT_EQ(text.text, "Loading..");
    params.SetParameterValue("LoadingToken", "");
    EXPECT_EQ(text.text, "Loading");
}

TEST_F(LocalizationFixture, ParentParamsDriveChildTextsAndTablesReRender) {
    GameObject& panel = GameObject::Create("Panel");
    auto& params = panel.AddComponent<LocalizationParams>();
    GameObject& label = GameObject::Create("Label", &panel.transform());
    Text& text = label.AddComponent<Text>();
    label.AddComponent<LocalizedText>().SetKey("Score");
    params.SetParameterValue("who", "Ann");
    params.SetParameterValue("n", "5");
    EXPECT_EQ(text.text, "Ann has 5 coins");
    // The values were set before this table arrived and are kept, so the new word order shows
    // without setting them again.
    ASSERT_TRUE(Localization::LoadFromString(R"({"Score": "{[n]} coins for {[who]}"})", "xx"));
    EXPECT_EQ(text.text, "5 coins for Ann");
}

TEST(LocalizationTokens, SubstitutionTable) {
    // The value of b looks like a token itself, which shows that replacement makes a single pass.
    const std::map<std::string, std::string> v{{"a", "1"}, {"b", "{[a]}"}};
    const std::pair<const char*, const char*> cases[] = {
        {"x{[a]}y", "x1y"},    {"{[a]}{[a]}", "11"},     {"{[b]}", "{[a]}"},  // values are not re-expanded
        {"{[missing]}!", "!"}, {"open {[a", "open {[a"}, {"", ""},           {"{a} [a]", "{a} [a]"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Localization::ApplyParameters(in, v), out) << in;
}

TEST_F(LocalizationFixture, MissingKeyShowsTheKeyAndWarnsOnce) {
    Debug::StartCapture();
    EXPECT_EQ(Localization::Get("NoSuchKey"), "NoSuchKey");
    // Still returns the key, but adds no second warning, so a text read every frame does not flood
    // the log.
    EXPECT_EQ(Localization::Get("NoSuchKey"), "NoSuchKey");
    const auto lines = Debug::StopCapture();
    EXPECT_EQ(Warnings(lines), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].message.find("NoSuchKey"), std::string::npos);
}

TEST_F(LocalizationFixture, BadTablesAreReportedAndKeepTheTableInUse) {
    const auto dir = std::filesystem::temp_directory_path() / "loopline_l10n_test";
    std::filesystem::create_directories(dir / "strings");
    // The file is valid JSON but holds a number where a string is needed, so the error has to name
    // the key.
    std::ofstream(dir / "strings" / "de.json") << "{ \"Plain\": 3 }";
    std::ofstream(dir / "strings" / "fr.json") << "{ not json";
    struct Case {
        std::string lang;
        std::string errorPart;
    } cases[] = {{"de", "\"Plain\""},
                 {"fr", "not valid JSON"},
                 {"it", "cannot be opened"},
                 {"../en", "invalid language"},
                 {"", "invalid language"}};
    // Capturing takes in the lines logged by the failed loads; they are dropped because the
    // returned errors are what is checked.
    Debug::StartCapture();
    for (const Case& c : cases) {
        const auto result = Localization::Load(dir.string(), c.lang);
        EXPECT_FALSE(result) << c.lang;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.lang << ": " << result.error;
    }
    Debug::StopCapture();
    // After five failed loads, both the language and the texts are still those from SetUp.
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("Plain"), "Hello");
    std::filesystem::remove_all(dir);
}
