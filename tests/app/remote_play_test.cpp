// The headless game against a local server: the remote configuration sets the interstitial interval, the
// house ads fill, the greedy bot earns free upgrades, and every paid impression is a line in the
// analytics file. Without a reachable configuration the run stays in audit mode.
#include "platform/native/static_server.h"
#include "support/process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* kInventory = R"({"creatives": [
  {"id": "r", "network": "House", "format": "rewarded", "title": "R", "duration": 1, "revenue": 0.01},
  {"id": "i", "network": "House", "format": "interstitial", "title": "I", "duration": 1, "revenue": 0.005},
  {"id": "b", "network": "House", "format": "banner", "title": "B", "revenue": 0.001}]})";

class RemotePlay : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "serve");
        std::ofstream(dir / "serve" / "config.json") << R"({"inAudit": false, "videoShowInterval": 20})";
        std::ofstream(dir / "serve" / "inventory.json") << kInventory;
        engine::StaticServer::Options o;
        o.root = dir / "serve";
        server = std::make_unique<engine::StaticServer>(o);
    }

    json Play(const std::string& bot, double seconds, const std::string& configUrl) {
        const fs::path report = dir / (bot + "-report.json");
        auto r = testing_support::RunProgram(
            LOOPLINE_BINARY,
            {"--headless", "--seconds", std::to_string(seconds), "--dt", "0.0333333", "--bot", bot, "--data",
             LOOPLINE_TEST_ASSETS, "--save", (dir / (bot + ".db")).string(), "--report", report.string(),
             "--config-url", configUrl, "--analytics", analytics.string()},
            dir.path());
        EXPECT_EQ(r.code, 0) << r.err;
        return json::parse(testing_support::ReadFile(report));
    }

    // The impression lines, parsed keeping the order of each line's members.
    std::vector<nlohmann::ordered_json> Impressions() const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(testing_support::ReadFile(analytics));
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::ordered_json::parse(line);
            if (event["event"] == "ad_impression") lines.push_back(std::move(event));
        }
        return lines;
    }

    testing_support::TempDir dir{"loopline-remote"};
    fs::path analytics = dir / "analytics.jsonl";
    std::unique_ptr<engine::StaticServer> server;
};

TEST_F(RemotePlay, InterstitialsFollowTheRemoteIntervalAndEveryImpressionIsLogged) {
    const json report = Play("tapper", 45, server->origin() + "/config.json");
    const json& ads = report["ads"];
    EXPECT_EQ(ads["audit"], false);
    EXPECT_EQ(ads["videoShowInterval"], 20);
    // At 20 s, then 20 s of play after that one is requested (the time it is on screen does not count).
    EXPECT_EQ(ads["requests"]["interstitial"], 2);
    EXPECT_EQ(ads["impressions"]["INTER"], 2);
    EXPECT_EQ(ads["impressions"]["BANNER"], 1);
    EXPECT_EQ(report["bot"]["adCloses"], 2);

    const auto lines = Impressions();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_TRUE(line["time"].get<std::string>().ends_with("Z"));
        std::vector<std::string> names;
        for (const auto& [name, value] : line["params"].items()) names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                   "value", "currency"}));
        EXPECT_EQ(line["params"]["ad_source"], "House");
        EXPECT_TRUE(line["params"]["value"].is_number());
        EXPECT_EQ(line["params"]["currency"], "USD");
    }
    EXPECT_EQ(lines[1]["params"]["ad_format"], "INTER");
    EXPECT_EQ(lines[1]["params"]["value"], 0.005);
}

TEST_F(RemotePlay, TheGreedyBotEarnsFreeUpgradesThroughVideos) {
    const json report = Play("greedy", 30, server->origin() + "/config.json");
    EXPECT_GT(report["bot"]["freeTaps"].get<int>(), 0);
    const int rewards = report["ads"]["rewardsGranted"].get<int>();
    EXPECT_GT(rewards, 0);
    // Every video watched to its end pays out; the last may still be playing when the run stops.
    EXPECT_GE(rewards, report["ads"]["impressions"]["REWARDED"].get<int>() - 1);
}

TEST_F(RemotePlay, WithoutTheConfigurationTheRunStaysInAuditMode) {
    const std::string closed = server->origin();
    server->Stop();
    const json report = Play("tapper", 25, closed + "/config.json");
    const json& ads = report["ads"];
    EXPECT_EQ(ads["configArrived"], false);
    EXPECT_EQ(ads["audit"], true);
    EXPECT_EQ(ads["videoShowInterval"], 2147483647);
    EXPECT_EQ(ads["requests"]["interstitial"], 0);
    EXPECT_EQ(ads["impressions"]["BANNER"], 0) << "the inventory beside it is unreachable too";
}

}  // namespace
