// The headless run of the game scene end to end: a prepared train in the report, and refused broken data.
#include "support/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Both tests drive the built binary through the shell. The runs of one test share a single store
// file in a temporary directory, so preferences set by one run are what the next one loads.
class HeadlessTrain : public ::testing::Test {
protected:
    // The arguments go into the command unquoted, so callers quote their own paths and may add
    // shell redirections. Returns the exit code, or -1 when the command did not exit normally.
    // Every run overwrites err.txt, so it describes the latest run alone.
    int Run(const std::string& args) {
        const std::string command = std::string("'") + LOOPLINE_BINARY + "' " + args + " --save '" +
                                    (dir / "save.db").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const fs::path& path) { return testing_support::ReadFile(path); }

    // Must stay declared before dir, which is initialised from it.
    testing_support::TempDir temp{"loopline-train"};
    fs::path dir = temp.path();
};

}  // namespace

TEST_F(HeadlessTrain, ReportShowsTheRebuiltTrainFromHeadToTail) {
    // Two level 0 carts and one level 3 cart make the train of three expected below, with the
    // highest level at the head.
    ASSERT_EQ(Run("prefs set lv0currentCart int 2"), 0);
    ASSERT_EQ(Run("prefs set lv3currentCart int 1"), 0);
    const fs::path report = dir / "report.json";
    ASSERT_EQ(
        Run("--headless --seconds 30 --report '" + report.string() + "' --data '" LOOPLINE_TEST_ASSETS "'"),
        0)
        << Read(dir / "err.txt");
    const nlohmann::json r = nlohmann::json::parse(Read(report));
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["railIndex"], 0);
    EXPECT_GT(r["pathLength"].get<double>(), 0);
    EXPECT_GT(r["flagPasses"].get<long long>(), 0);
    ASSERT_EQ(r["train"].size(), 3u);
    EXPECT_EQ(r["train"][0]["level"], 3);
    EXPECT_EQ(r["train"][1]["level"], 0);
    EXPECT_EQ(r["train"][2]["level"], 0);
    // In 30 seconds the head must cover more than 20 seconds' worth of track at the reported
    // speed.
    EXPECT_GT(r["train"][0]["distanceTravelled"].get<double>(), 20 * r["speed"].get<double>());
    EXPECT_LT(r["train"][0]["pathOffSet"].get<double>(), r["train"][2]["pathOffSet"].get<double>());
    EXPECT_EQ(r["train"][2]["position"].size(), 3u);
}

TEST_F(HeadlessTrain, BrokenDataIsRefusedAndTheSaveKept) {
    ASSERT_EQ(Run("prefs set lv1currentCart int 4"), 0);
    const fs::path data = dir / "data";
    fs::copy(LOOPLINE_TEST_ASSETS, data, fs::copy_options::recursive);
    std::ofstream(data / "carts.json", std::ios::trunc) << "{\"carts\": []}";
    EXPECT_EQ(Run("--headless --seconds 1 --data '" + data.string() + "'"), 2);
    EXPECT_NE(Read(dir / "err.txt").find("carts.json: carts"), std::string::npos) << Read(dir / "err.txt");
    // The redirection sits before the --save that Run appends; the shell accepts it anywhere in a
    // command.
    ASSERT_EQ(Run("prefs get lv1currentCart > '" + (dir / "value.txt").string() + "'"), 0);
    EXPECT_NE(Read(dir / "value.txt").find('4'), std::string::npos);
}
