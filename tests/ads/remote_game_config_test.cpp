// Reading the remote configuration: whole-document failures, and members that keep their defaults.
#include "ads/remote_game_config.h"

#include <gtest/gtest.h>

namespace {

// Checks how a configuration body becomes settings. A body that does not parse to an object yields
// no configuration and an error text, while a bad member inside an object costs only that member,
// which keeps its default and adds a warning. The tests go from whole-body failures through single
// members to a document with every member set.
TEST(RemoteGameConfig, ABodyThatIsNotAnObjectFailsTheFetch) {
    // Several of these are valid JSON, such as null, 90 and the quoted text, but not objects; the
    // last lacks its closing brace.
    for (const char* body : {"", "not json", "[1, 2]", "null", "90", "\"inAudit\"", "{\"inAudit\": false"}) {
        SCOPED_TRACE(body);
        std::string error;
        EXPECT_FALSE(ParseRemoteGameConfig(body, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(RemoteGameConfig, AMemberOfTheWrongTypeOrRangeKeepsItsDefault) {
    struct Case {
        const char* body;
        int videoShowInterval;
        bool inAudit;
        bool warned;
    };
    // The int limit is the border: 2147483647 is taken, one more falls back to 1200000 with a
    // warning. The sign is not checked, so -5 passes, and unknown members raise no warning.
    const Case cases[] = {
        {R"({})", 1200000, true, false},
        {R"({"inAudit": false, "videoShowInterval": 90})", 90, false, false},
        {R"({"videoShowInterval": -5})", -5, true, false},
        {R"({"videoShowInterval": 2147483647})", 2147483647, true, false},
        {R"({"videoShowInterval": 2147483648})", 1200000, true, true},
        {R"({"videoShowInterval": -2147483649})", 1200000, true, true},
        {R"({"videoShowInterval": 1e30})", 1200000, true, true},
        {R"({"videoShowInterval": 90.5})", 1200000, true, true},
        {R"({"videoShowInterval": "90"})", 1200000, true, true},
        {R"({"videoShowInterval": null, "inAudit": 0})", 1200000, true, true},
        {R"({"inAudit": "false", "videoShowInterval": 30})", 30, true, true},
        {R"({"somethingElse": [1, {"a": 2}], "videoShowInterval": 7})", 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string warnings;
        // The error pointer may be null; warnings have their own output.
        auto config = ParseRemoteGameConfig(c.body, nullptr, &warnings);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->videoShowInterval, c.videoShowInterval);
        EXPECT_EQ(config->inAudit, c.inAudit);
        EXPECT_EQ(!warnings.empty(), c.warned) << warnings;
    }
}

TEST(RemoteGameConfig, ReadsEveryMember) {
    auto config = ParseRemoteGameConfig(R"({"inAudit": false, "videoShowInterval": 1, "showRateTime": 2,
        "SupporterShowInterval": 3, "isTest": true, "showSharkTime": 4, "showDragonTime": 5,
        "showAutoClickTime": 6})");
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->inAudit);
    EXPECT_TRUE(config->isTest);
    // Six different numbers, so two members read into each other's place would show.
    EXPECT_EQ(
        (std::vector<int>{config->videoShowInterval, config->showRateTime, config->SupporterShowInterval,
                          config->showSharkTime, config->showDragonTime, config->showAutoClickTime}),
        (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
