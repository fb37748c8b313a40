// The headless game played end to end: the greedy bot from a fresh store, a restart on the same store,
// scripted input, and refused bad scripts and bots.
#include "support/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test gets its own directory and store. Run plays the game as a separate process and hands
// back its JSON report, which the tests compare with the preferences, purchases and counters it
// contains. Calling Run again in the same test continues on the same store unless the test removes
// it.
class Play : public ::testing::Test {
protected:
    static std::string Quote(const std::string& arg) { return testing_support::ShellQuote(arg); }
    static std::string Read(const fs::path& path) { return testing_support::ReadFile(path); }

    // Runs the game headless on this test's store; returns the exit code, the report in `report`.
    int Run(std::vector<std::string> args, json* report = nullptr,
            const fs::path& data = LOOPLINE_TEST_ASSETS) {
        const fs::path file = dir / "report.json";
        // Removing the previous report ensures that a run which writes none cannot be judged by an
        // older one.
        fs::remove(file);
        args.insert(args.end(), {"--headless", "--save", save.string(), "--report", file.string(), "--data",
                                 data.string()});
        // Each argument is quoted separately, so paths and names reach the program as single words
        // whatever characters they hold.
        std::string command = Quote(LOOPLINE_BINARY);
        for (const std::string& a : args) command += " " + Quote(a);
        // The variable points the program's user data directory into the test's own, and stderr
        // replaces the err file on every run, so Errors() speaks for the last run only.
        command =
            "XDG_DATA_HOME=" + Quote(dir.string()) + " " + command + " 2>" + Quote((dir / "err").string());
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // On a nonzero exit the caller's report is left untouched, which is why tests assert the
        // code before reading it.
        if (report && code == 0) *report = json::parse(Read(file));
        return code;
    }
    std::string Errors() const { return Read(dir / "err"); }

    // Cart levels in the order the report lists them, so comparing two results also compares the
    // order of the train.
    static std::vector<int> Levels(const json& report) {
        std::vector<int> levels;
        for (const json& cart : report["train"]) levels.push_back(cart["level"].get<int>());
        return levels;
    }
    // Counts the purchases of one kind; each comparison adds 1 or 0.
    static int Count(const json& report, const std::string& what) {
        int n = 0;
        for (const json& p : report["purchases"]) n += p["what"] == what;
        return n;
    }

    // The order of declaration matters: dir is built from temp, and save from dir.
    testing_support::TempDir temp{"loopline-play"};
    fs::path dir = temp.path(), save = dir / "save.db";
};

}  // namespace

TEST_F(Play, GreedyBotPlaysFromAFreshStoreIntoTheGame) {
    json r;
    ASSERT_EQ(Run({"--bot", "greedy", "--seconds", "90"}, &r), 0) << Errors();
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["bot"]["name"], "greedy");
    // More than 150 taps in 90 seconds means the bot keeps tapping at over 1.6 taps a second on
    // average.
    EXPECT_GT(r["bot"]["sceneTaps"].get<int>(), 150);

    // The first cart is free and taken as soon as the panel shows.
    ASSERT_FALSE(r["purchases"].empty());
    const json& first = r["purchases"][0];
    EXPECT_EQ(first["what"], "cart");
    EXPECT_EQ(first["price"], 0);
    EXPECT_LT(first["t"].get<double>(), r["milestones"]["panelShown"].get<double>() + 1.0);
    EXPECT_EQ(r["tutorialLv"], 0) << "the bot went through the tutorial the hand showed it";

    // What was bought is what the store holds: counters, prices, balance.
    EXPECT_GE(Count(r, "merge"), 1) << r["purchases"].dump();
    // Counters can be compared directly with this run's purchases because the store began empty.
    EXPECT_EQ(r["prefs"]["Lv0CartCount"], Count(r, "cart"));
    EXPECT_EQ(r["prefs"]["MergeCount"], Count(r, "merge"));
    // The key may be absent when no income upgrade was bought, so a missing value counts as 0.
    EXPECT_EQ(r["prefs"].value("IncomeLv", 0), Count(r, "income"));
    EXPECT_EQ(r["prefs"]["CartPrice"], r["cartPrice"]);
    EXPECT_EQ(r["prefs"]["MergePrice"], r["mergePrice"]);
    EXPECT_EQ(r["prefs"]["IncomePrice"], r["incomePrice"]);
    EXPECT_EQ(r["prefs"]["SizeUpPrice"], r["sizeUpPrice"]);
    // Compared as floats, since a double comparison would trip over the rounding of a balance kept
    // in single precision.
    EXPECT_FLOAT_EQ(r["prefs"]["PlayerMoney"].get<float>(), r["money"].get<float>());
    double spent = 0;
    for (const json& p : r["purchases"]) spent += p["price"].get<double>();
    // With a starting balance of zero, what was earned less what was spent must be what is left;
    // the margin of 1 absorbs rounding over many small sums.
    EXPECT_NEAR(r["earned"].get<double>() - spent, r["money"].get<double>(), 1.0);
    EXPECT_EQ(r["levelsCompleted"], r["prefs"].value("RailIndex", 0));
    EXPECT_FALSE(r["train"].empty());
}

TEST_F(Play, ARestartResumesBalancePricesCountersTrainAndRail) {
    json before, after;
    ASSERT_EQ(Run({"--bot", "greedy", "--seconds", "60"}, &before), 0) << Errors();
    // The idle bot runs on the store the greedy one left behind. It must buy nothing, so any
    // difference in prices, train or rail would come from saving and loading.
    ASSERT_EQ(Run({"--bot", "idle", "--seconds", "6"}, &after), 0) << Errors();

    EXPECT_TRUE(after["purchases"].empty());
    // Only earnings move the balance of the idle run.
    EXPECT_NEAR(after["money"].get<double>(), before["money"].get<double>() + after["earned"].get<double>(),
                0.5);
    for (const char* price : {"cartPrice", "mergePrice", "incomePrice", "sizeUpPrice"})
        EXPECT_EQ(after[price], before[price]) << price;
    EXPECT_EQ(after["railIndex"], before["railIndex"]);
    EXPECT_EQ(Levels(after), Levels(before));
    EXPECT_EQ(after["levelsCompleted"], before["levelsCompleted"]);

    // Every stored counter, count and flag comes back as it was; only money, play time and the last-seen
    // stamp move on.
    const std::set<std::string> moving{"PlayerMoney", "totalPlayTime", "GamePlayTime", "LastSeenTime"};
    // Walks the keys of the first run, so a key that is lost on restart fails here, while one that
    // only the second run adds does not.
    for (const auto& [key, value] : before["prefs"].items()) {
        if (moving.count(key)) continue;
        EXPECT_EQ(after["prefs"][key], value) << key;
    }
}

TEST_F(Play, BotsBackFromABreakCollectTheWelcomeBackCardAndPlayOn) {
    ASSERT_EQ(Run({"--bot", "greedy", "--seconds", "30"}), 0) << Errors();
    // 7200 seconds is two hours. The stamp is stored as text, hence the string type in the command
    // below.
    const std::string twoHoursAgo = std::to_string(std::time(nullptr) - 7200);
    // Built by hand because Run would add the headless and report arguments, which do not belong
    // to a prefs command. It has to name the same store file for the next run to see the stamp.
    const std::string set = Quote(LOOPLINE_BINARY) + " prefs set LastSeenTime string " + Quote(twoHoursAgo) +
                            " --save " + Quote(save.string()) + " 2>" + Quote((dir / "err").string());
    ASSERT_EQ(std::system(set.c_str()), 0) << Errors();

    // The card's backdrop takes every tap until it is collected, so a bot that missed it would stand still.
    json back;
    ASSERT_EQ(Run({"--bot", "greedy", "--seconds", "30"}, &back), 0) << Errors();
    EXPECT_GT(back["bot"]["buttonTaps"].get<int>(), 1);
    EXPECT_GT(back["bot"]["sceneTaps"].get<int>(), 0);
    // Zero after the run shows that the offline earnings are no longer waiting to be collected.
    EXPECT_EQ(back["prefs"]["OfflinePending"], 0);
}

TEST_F(Play, ScriptClicksButtonsByNameAndReportsMissingOnes) {
    const fs::path script = dir / "script.json";
    // Four events can be delivered and one names a button that does not exist. The missing one
    // comes second, so the later events also prove that a miss does not stop the script.
    std::ofstream(script) << R"([
        {"t": 8, "click": "BuyButton/CurrencyButton"},
        {"t": 8.5, "click": "NoSuchButton"},
        {"t": 9, "tap": [540, 1000]},
        {"t": 9.5, "press": [540, 1000]},
        {"t": 9.6, "release": [540, 1000]}
    ])";
    json r;
    ASSERT_EQ(Run({"--script", script.string(), "--seconds", "10"}, &r), 0) << Errors();
    EXPECT_EQ(r["script"]["events"], 5);
    EXPECT_EQ(r["script"]["delivered"], 4);
    ASSERT_EQ(r["script"]["missed"].size(), 1u);
    EXPECT_EQ(r["script"]["missed"][0]["click"], "NoSuchButton");
    ASSERT_EQ(r["purchases"].size(), 1u);
    EXPECT_EQ(r["purchases"][0]["what"], "cart");
    // The purchase must fall within a tenth of a second of the click scripted at 8 seconds.
    EXPECT_NEAR(r["purchases"][0]["t"].get<double>(), 8.0, 0.1);
    EXPECT_EQ(r["prefs"]["Lv0CartCount"], 1);
}

// The rocket panel a few seconds into the game: a script refuses it by its button's name; the greedy bot
// refuses it too once no video has come, and the report counts both.
TEST_F(Play, OfferPanelsAreRefusedByNameOrByTheBotWhenNoVideoComes) {
    const fs::path data = dir / "data";
    // The assets are copied so that the changed delay stays within this test and the shared files
    // keep their values.
    fs::copy(LOOPLINE_TEST_ASSETS, data, fs::copy_options::recursive);
    json boosts = json::parse(Read(data / "boosts.json"));
    // A delay of 3 seconds brings the panel up well before the scripted click at 9 and the end of
    // the run at 14.
    boosts["rocketSpeed"]["RocketPromptDelayTime"] = 3;
    std::ofstream(data / "boosts.json", std::ios::trunc) << boosts.dump();
    const fs::path script = dir / "script.json";
    std::ofstream(script) << R"([{"t": 9, "click": "RocketBoostPrompt/Card/NoThanks"}])";
    // Both ways of refusing must leave exactly the same counts, so one expected object serves both
    // runs.
    const json refused = {{"shown", 1}, {"accepted", 0}, {"refused", 1}, {"granted", 0}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--script", script.string(), "--seconds", "14"},
          std::vector<std::string>{"--bot", "greedy", "--seconds", "14"}}) {
        SCOPED_TRACE(args[0]);
        // The second run must start from an empty store like the first, not from the progress the
        // first one saved.
        fs::remove(save);
        json r;
        ASSERT_EQ(Run(args, &r, data), 0) << Errors();
        EXPECT_EQ(r["offers"]["rocketBoost"], refused);
        EXPECT_EQ(r["offers"]["epicGate"]["shown"], 0);
        EXPECT_EQ(r["rocket"], json({{"active", false}, {"remainingSeconds", 0.0}, {"boosts", 0}}));
    }
}

// With no ads, the gift panel of a first merge and the rocket panel come up over each other near 90 s:
// the bot answers the one on top first and goes on buying instead of waiting on the covered one.
TEST_F(Play, GreedyBotAnswersStackedOfferPanelsAndKeepsBuying) {
    json r;
    // The run goes on for 40 seconds past the point where the panels meet, leaving time to answer
    // both.
    ASSERT_EQ(Run({"--bot", "greedy", "--seconds", "130"}, &r), 0) << Errors();
    EXPECT_GE(r["offers"]["lowTier"]["refused"], 1) << r["offers"];
    EXPECT_EQ(r["offers"]["rocketBoost"]["refused"], 1) << r["offers"];
    EXPECT_LT(r["milestones"]["longestWithoutAffordable"]["seconds"], 60.0) << r["milestones"];
}

TEST_F(Play, ScriptedPauseAndResumeSaveThePlayTimeAndReconnectTheAttribution) {
    const fs::path script = dir / "script.json", analytics = dir / "events.jsonl";
    // The pause at 2.5 seconds stores 2 whole seconds of play, and nothing stores a newer total
    // before the end at 4. That is why the report shows about 4 while the preference still holds
    // 2.
    std::ofstream(script) << R"([{"t": 2.5, "app": "pause"}, {"t": 3, "app": "resume"}])";
    json r;
    ASSERT_EQ(Run({"--script", script.string(), "--seconds", "4", "--analytics", analytics.string()}, &r), 0)
        << Errors();
    EXPECT_EQ(r["analytics"], analytics.string());
    EXPECT_NEAR(r["playTime"].get<double>(), 4.0, 0.05);
    EXPECT_EQ(r["rateUsShown"], false) << "no remote configuration: the prompt waits";
    EXPECT_EQ(r["prefs"]["totalPlayTime"], 2.0) << "whole seconds, stored when the app left";

    std::vector<std::string> events;
    std::istringstream lines(Read(analytics));
    // The analytics file holds one JSON object per line, so each line is parsed separately.
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line);
        events.push_back(e["event"]);
        if (e["event"] == "attribution_connect") {
            EXPECT_EQ(e["params"]["store"], "GooglePlay");
            EXPECT_EQ(e["params"]["sdk_key"].get<std::string>().find("Qm2xV9cT"), std::string::npos)
                << "the key is never written whole";
        }
    }
    // The whole list is compared in order, so any extra event fails too. The attribution connects
    // twice: once at launch and once more after the resume.
    EXPECT_EQ(events, (std::vector<std::string>{"social_init", "social_activate_app", "attribution_connect",
                                                "attribution_connect"}));
}

TEST_F(Play, BadScriptsAndBotsAreRefusedBeforeTheStoreIsTouched) {
    // Each script is paired with a part of the message it must cause. Where two events are bad, as
    // in the list whose first has no action and whose second has a short tap, the message names
    // event 0, the first one.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{}", "a script is a JSON list"},
        {"[{\"tap\": [1, 2]}]", "event 0: t must be a number"},
        {"[{\"t\": -1, \"tap\": [1, 2]}]", "event 0: t must be 0 or more"},
        {"[{\"t\": 1, \"tap\": [1, 2], \"click\": \"A\"}]", "event 0: needs exactly one of"},
        {"[{\"t\": 1}, {\"t\": 1, \"tap\": [1]}]", "event 0: needs exactly one of"},
        {"[{\"t\": 1, \"tap\": [1, \"x\"]}]", "event 0: tap must be [x, y]"},
        {"[{\"t\": 1, \"click\": \"\"}]", "event 0: click must be the object name"},
        {"[{\"t\": 1, \"tap\": [1, 2], \"hold\": 3}]", "event 0: unknown field hold"},
        {"[{\"t\": 1, \"app\": \"sleep\"}]", "event 0: app must be \"pause\" or \"resume\""},
        {"[{\"t\": 1, ", "not valid JSON"},
    };
    const fs::path script = dir / "bad.json";
    for (const auto& c : cases) {
        // Truncating matters because the same file is reused, and the tail of a longer earlier
        // script would otherwise remain.
        std::ofstream(script, std::ios::trunc) << c.text;
        EXPECT_EQ(Run({"--script", script.string(), "--seconds", "1"}), 2) << c.text;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.text << "\n" << Errors();
    }
    EXPECT_EQ(Run({"--script", (dir / "missing.json").string()}), 2);
    EXPECT_NE(Errors().find("not a readable file"), std::string::npos) << Errors();
    EXPECT_EQ(Run({"--bot", "clever"}), 2);
    // Checked once after all the refused runs: had any of them opened the store, the file would
    // exist.
    EXPECT_FALSE(fs::exists(save));
}
