// The loopline executable end to end: prefs get/set/dump, bad input, the headless report, help.
#include "support/process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Result = testing_support::ProcessResult;

class Cli : public ::testing::Test {
protected:
    static std::string ReadAll(const fs::path& path) { return testing_support::ReadFile(path); }
    Result Run(const std::vector<std::string>& args) const {
        return testing_support::RunProgram(LOOPLINE_BINARY, args, dir);
    }
    Result Prefs(std::vector<std::string> args) const {
        args.insert(args.begin(), "prefs");
        args.push_back("--save");
        args.push_back(save.string());
        return Run(args);
    }

    testing_support::TempDir temp{"loopline-cli"};
    fs::path dir = temp.path(), save = dir / "save.db";
};

TEST_F(Cli, SetGetDumpRoundTrip) {
    EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "-3"}).code, 0);
    EXPECT_EQ(Prefs({"set", "PlayerMoney", "float", "12.75"}).code, 0);
    EXPECT_EQ(Prefs({"set", "GamePlayTime", "string", "61.5 s"}).code, 0);
    EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "4"}).code, 0);

    EXPECT_EQ(Prefs({"get", "CurrentLevel"}).out, "4\n");
    EXPECT_EQ(Prefs({"get", "PlayerMoney"}).out, "12.75\n");
    EXPECT_EQ(Prefs({"get", "GamePlayTime"}).out, "61.5 s\n");
    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out),
              nlohmann::json({{"CurrentLevel", 4}, {"PlayerMoney", 12.75}, {"GamePlayTime", "61.5 s"}}));

    Result absent = Prefs({"get", "TutorialLv"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("not set"), std::string::npos) << absent.err;
}

TEST_F(Cli, BadInputIsRefusedAndTheStoreIsUntouched) {
    ASSERT_EQ(Prefs({"set", "CartPrice", "int", "7"}).code, 0);
    const std::string before = Prefs({"dump"}).out;
    const std::vector<std::vector<std::string>> bad = {
        {"set", "CartPrice", "int", "12abc"},
        {"set", "CartPrice", "int", "3000000000"},
        {"set", "CartPrice", "int", ""},
        {"set", "CartPrice", "float", "nan"},
        {"set", "CartPrice", "float", "1e39"},
        {"set", "CartPrice", "bool", "1"},
        {"set", "CartPrice", "int"},
        {"set", "", "int", "1"},
        {"get"},
        {"frobnicate"},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        Result r = Prefs(args);
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(Prefs({"dump"}).out, before);
}

TEST_F(Cli, UnwritableSaveFolderIsOneLineAndNonZero) {
    std::ofstream(dir / "plain-file") << "x";
    Result r = Run({"prefs", "dump", "--save", (dir / "plain-file" / "save.db").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("loopline: error: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(Cli, HeadlessRunWritesItsReport) {
    const fs::path report = dir / "report.json";
    Result r = Run({"--headless", "--seconds", "1", "--dt", "0.1", "--save", save.string(), "--report",
                    report.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    nlohmann::json json = nlohmann::json::parse(ReadAll(report));
    EXPECT_EQ(json["frames"], 10);
    EXPECT_NEAR(json["gameSeconds"].get<double>(), 1.0, 1e-5);
    EXPECT_GE(json["wallSeconds"].get<double>(), 0.0);
    EXPECT_EQ(json["scene"], "GameScene");  // started in the first scene, which hands over at once

    Result toStdout = Run({"--headless", "--seconds", "0.5", "--save", save.string()});
    ASSERT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(nlohmann::json::parse(toStdout.out)["frames"], 30);
}

TEST_F(Cli, BadHeadlessOptionsAreUsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seconds", "-1"},
                                                 {"--dt", "0"},
                                                 {"--dt", "nan"},
                                                 {"--seconds", "ten"},
                                                 {"--data", (dir / "missing").string()},
                                                 {"--analytics", ""},
                                                 {"prefs", "dump", "--seconds", "3"},
                                                 {"prefs", "dump", "--qa"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> withSave = args;
        withSave.push_back("--save");
        withSave.push_back(save.string());
        Result r = Run(withSave);
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(Cli, HelpListsEveryModeAndOption) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* word : {"--headless", "--seconds", "--dt", "--save", "--report", "--data", "prefs get",
                             "prefs set", "prefs dump", "int|float|string", "--qa", "--console", "--analytics"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
