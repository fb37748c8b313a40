// The loopline executable end to end: prefs get/set/dump, bad input, the headless report, help.
#include "platform/native/curl_http.h"
#include "support/process.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Result = testing_support::ProcessResult;

// Runs the built executable as a child process and judges it by its exit code, its two output
// streams and the files it leaves. Each test has its own temporary folder with a save store in it,
// so the runs within one test share state through that store while separate tests share none.
// Failures during work are expected to exit with 1, wrong headless options with 2.
class Cli : public ::testing::Test {
protected:
    static std::string ReadAll(const fs::path& path) { return testing_support::ReadFile(path); }
    Result Run(const std::vector<std::string>& args) const {
        return testing_support::RunProgram(LOOPLINE_BINARY, args, dir);
    }
    // Takes the arguments by value because it wraps them: {"get", "CurrentLevel"} becomes prefs
    // get CurrentLevel --save followed by the store's path.
    Result Prefs(std::vector<std::string> args) const {
        args.insert(args.begin(), "prefs");
        args.push_back("--save");
        args.push_back(save.string());
        return Run(args);
    }

    // Has to be declared before dir and save, which are built from it: members are initialised in
    // order of declaration.
    testing_support::TempDir temp{"loopline-cli"};
    fs::path dir = temp.path(), save = dir / "save.db";
};

TEST_F(Cli, SetGetDumpRoundTrip) {
    // The minus sign must be read as part of the value, not as the start of an option.
    EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "-3"}).code, 0);
    EXPECT_EQ(Prefs({"set", "PlayerMoney", "float", "12.75"}).code, 0);
    EXPECT_EQ(Prefs({"set", "GamePlayTime", "string", "61.5 s"}).code, 0);
    EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "4"}).code, 0);

    // The second set of the same key replaced -3.
    EXPECT_EQ(Prefs({"get", "CurrentLevel"}).out, "4\n");
    EXPECT_EQ(Prefs({"get", "PlayerMoney"}).out, "12.75\n");
    EXPECT_EQ(Prefs({"get", "GamePlayTime"}).out, "61.5 s\n");
    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    // Compared as parsed JSON, so the order of the keys and the spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(dump.out),
              nlohmann::json({{"CurrentLevel", 4}, {"PlayerMoney", 12.75}, {"GamePlayTime", "61.5 s"}}));

    Result absent = Prefs({"get", "TutorialLv"});
    EXPECT_EQ(absent.code, 1);
    // Standard output stays empty for a key that is not set; the explanation goes to standard
    // error, so a script never takes it for a value.
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("not set"), std::string::npos) << absent.err;
}

TEST_F(Cli, BadInputIsRefusedAndTheStoreIsUntouched) {
    ASSERT_EQ(Prefs({"set", "CartPrice", "int", "7"}).code, 0);
    const std::string before = Prefs({"dump"}).out;
    // 3000000000 is above the int maximum of 2147483647 and 1e39 above the float maximum of about
    // 3.4e38. "12abc" must be refused, not read as 12. The last entries lack a value, give an
    // empty key, lack a key or name an unknown command.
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
        // The brackets make an empty argument visible in the failure message.
        for (const auto& a : args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        Result r = Prefs(args);
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(Prefs({"dump"}).out, before);
}

TEST_F(Cli, UnwritableSaveFolderIsOneLineAndNonZero) {
    // A regular file stands where the save path needs a folder, so the store cannot be created
    // whatever the user's permissions are.
    std::ofstream(dir / "plain-file") << "x";
    Result r = Run({"prefs", "dump", "--save", (dir / "plain-file" / "save.db").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("loopline: error: ")) << r.err;
    // Exactly one newline: the message is a single, finished line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(Cli, HeadlessRunWritesItsReport) {
    const fs::path report = dir / "report.json";
    Result r = Run({"--headless", "--seconds", "1", "--dt", "0.1", "--save", save.string(), "--report",
                    report.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // With --report the JSON goes to the file alone; the later run without it prints the same kind
    // of report on standard output.
    EXPECT_EQ(r.out, "");
    nlohmann::json json = nlohmann::json::parse(ReadAll(report));
    // One second in steps of 0.1 is ten frames.
    EXPECT_EQ(json["frames"], 10);
    // 0.1 has no exact binary form, so the summed time may be slightly off 1.
    EXPECT_NEAR(json["gameSeconds"].get<double>(), 1.0, 1e-5);
    EXPECT_GE(json["wallSeconds"].get<double>(), 0.0);
    EXPECT_EQ(json["scene"], "GameScene");  // started in the first scene, which hands over at once

    EXPECT_EQ(json["layout"]["screen"], (nlohmann::json{{"width", 1080}, {"height", 1920}}));

    // Laid out at the size asked for, every control inside the screen.
    Result toStdout = Run({"--headless", "--seconds", "0.5", "--size", "600x1000", "--save", save.string()});
    ASSERT_EQ(toStdout.code, 0) << toStdout.err;
    json = nlohmann::json::parse(toStdout.out);
    // No --dt is given: 30 frames in half a second means a default step of 1/60 s.
    EXPECT_EQ(json["frames"], 30);
    EXPECT_EQ(json["layout"]["screen"], (nlohmann::json{{"width", 600}, {"height", 1000}}));
    // Checked before the loop, which would pass without testing anything if the list were empty.
    ASSERT_EQ(json["layout"]["buttons"].size(), 4u) << json["layout"];
    for (const auto& [name, rect] : json["layout"]["buttons"].items()) {
        EXPECT_GE(rect["x"].get<double>(), 0) << name;
        // The right edge is x plus width, held against the 600 asked for.
        EXPECT_LE(rect["x"].get<double>() + rect["width"].get<double>(), 600) << name;
    }
}

// A store written only at the run's end still holds the run's progress afterwards.
TEST_F(Cli, SaveAtExitLeavesTheRunsStoreBehind) {
    const fs::path report = dir / "report.json";
    Result r = Run({"--headless", "--seconds", "1", "--dt", "0.1", "--save", save.string(), "--save-at-exit",
                    "--report", report.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json played = nlohmann::json::parse(ReadAll(report))["prefs"];
    // Nothing was stored before this run, so this key shows that the game itself wrote progress
    // and that the comparison below has something to compare.
    ASSERT_TRUE(played.contains("SizeUpPrice")) << played;
    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const nlohmann::json stored = nlohmann::json::parse(dump.out);
    // Goes from the report to the store: each value the run ended with, except the time stamp,
    // must be found there.
    for (const auto& [key, value] : played.items()) {
        if (key == "LastSeenTime") continue;  // restamped at exit
        EXPECT_EQ(stored[key], value) << key;
    }
}

TEST_F(Cli, BadHeadlessOptionsAreUsageErrors) {
    // Only the first entry spells out its type, which fixes the element type for the brace lists
    // after it. The entries cover values out of range or not numeric, empty values, unsupported
    // addresses, and options used with a command or another option they do not go with.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seconds", "-1"},
                                                 {"--dt", "0"},
                                                 {"--dt", "nan"},
                                                 {"--seconds", "ten"},
                                                 {"--data", (dir / "missing").string()},
                                                 {"--analytics", ""},
                                                 {"--dt", "1e-9"},
                                                 {"--seconds", "1e9"},
                                                 {"--seconds", ""},
                                                 {"--data", ""},
                                                 {"--report", ""},
                                                 {"--script", ""},
                                                 {"prefs", "dump", "--seconds", "3"},
                                                 {"prefs", "dump", "--qa"},
                                                 {"--config-url", "ftp://example.test/config.json"},
                                                 {"--ad-inventory-url", "inventory.json"},
                                                 {"prefs", "dump", "--config-url", "http://127.0.0.1/c.json"},
                                                 {"serve", "--port", "0"},
                                                 {"serve", "--seconds", "3"},
                                                 {"prefs", "dump", "--save-at-exit"},
                                                 {"--save-at-exit", "--qa"}}) {
        // Relies on each entry having at least two words.
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> withSave = args;
        withSave.push_back("--save");
        withSave.push_back(save.string());
        Result r = Run(withSave);
        // 2 marks a usage error, as distinct from 1 for a failure during work.
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(Cli, ReportsReplaceOnlyRegularFilesAndSayWhenTheyCannot) {
    // Ends with --report, so the helper below only has to append the path.
    const std::vector<std::string> run = {"--headless", "--seconds",   "0.1",
                                          "--save",     save.string(), "--report"};
    auto report = [&](const fs::path& to) {
        std::vector<std::string> args = run;
        args.push_back(to.string());
        return Run(args);
    };
    // A link is followed: its target gets the report and the link stays a link.
    std::ofstream(dir / "target.json") << "old";
    fs::create_symlink(dir / "target.json", dir / "link.json");
    Result linked = report(dir / "link.json");
    ASSERT_EQ(linked.code, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    // 0.1 s at the default 1/60 s step is 6 frames; parsing also shows that nothing of the old
    // text is left.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dir / "target.json"))["frames"], 6);

    // A folder, a pipe, a device or a missing folder: one error line, a non-zero exit, nothing replaced.
    fs::create_directory(dir / "folder");
    // Nobody reads from this pipe, so a program that simply opened it for writing would block and
    // the test would hang.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const fs::path& bad :
         {dir / "folder", dir / "pipe", fs::path("/dev/null"), dir / "missing" / "r.json"}) {
        SCOPED_TRACE(bad.string());
        Result r = report(bad);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("the report was not written"), std::string::npos) << r.err;
    }
    // Each path must still be what it was. Moving a finished report over the pipe, for example,
    // would have turned it into a regular file.
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // No temporary file is left behind by any of them.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST_F(Cli, OutputThatCannotBeWrittenIsAnError) {
    // On Linux, writes to this device fail as if the disk were full; systems without it skip the
    // test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(Prefs({"set", "CartPrice", "int", "7"}).code, 0);
    // Goes through the shell for its redirection, since standard output must reach the device
    // instead of being captured.
    const std::string command = testing_support::ShellQuote(LOOPLINE_BINARY) + " prefs dump --save " +
                                testing_support::ShellQuote(save.string()) + " > /dev/full 2> " +
                                testing_support::ShellQuote((dir / "err.txt").string());
    const int status = std::system(command.c_str());
    // The shell passes on the exit code of its last command, here the program's.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadAll(dir / "err.txt").find("could not be written"), std::string::npos);
}

TEST_F(Cli, KeysAndValuesThatAreNotUtf8StillGiveValidJson) {
    // The bytes ff and fe occur nowhere in UTF-8, c3 needs a continuation byte but is followed by
    // "(", and ed a0 80 encodes a surrogate, which UTF-8 does not allow.
    ASSERT_EQ(Prefs({"set", "bad\xff\xfekey", "string", "value \xc3\x28 \xed\xa0\x80"}).code, 0);
    // The lowest int, to try the report's level count at its limit further down.
    ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "-2147483648"}).code, 0);
    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const nlohmann::json json = nlohmann::json::parse(dump.out);
    // Each bad byte becomes one replacement character, U+FFFD: c3 is replaced while its "(" stays,
    // and the three surrogate bytes give three.
    EXPECT_EQ(json["bad\xEF\xBF\xBD\xEF\xBF\xBDkey"],
              "value \xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");

    const fs::path report = dir / "report.json";
    Result r = Run({"--headless", "--seconds", "0.1", "--save", save.string(), "--report", report.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json out = nlohmann::json::parse(ReadAll(report));
    // CurrentLevel is the lowest int here, yet the count must come out as 0, neither negative nor
    // wrapped round.
    EXPECT_EQ(out["levelsCompleted"], 0);
    EXPECT_TRUE(out["prefs"].contains("bad\xEF\xBF\xBD\xEF\xBF\xBDkey"));
}

TEST_F(Cli, ASaveThatIsNotARegularFileIsRefusedAndLeftWithoutCompanions) {
    ASSERT_EQ(mkfifo((dir / "pipe.db").c_str(), 0600), 0);
    // Playing the game and editing the store both have to refuse the pipe.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--seconds", "0.1"}, {"prefs", "set", "A", "int", "1"}}) {
        std::vector<std::string> withSave = args;
        withSave.push_back("--save");
        withSave.push_back((dir / "pipe.db").string());
        Result r = Run(withSave);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
    // The first three are the side files SQLite keeps next to a database; none of them, nor the
    // lock file, may remain after the refusal.
    for (const char* companion : {"pipe.db-wal", "pipe.db-journal", "pipe.db-shm", "pipe.db.lock"})
        EXPECT_FALSE(fs::exists(dir / companion)) << companion;
}

TEST_F(Cli, SaveExportAndImportRoundTripAndRefuseDamagedFilesWithoutTouchingTheStore) {
    // One value of each stored type, so the round trip covers int, float and string.
    ASSERT_EQ(Prefs({"set", "CartPrice", "int", "7"}).code, 0);
    ASSERT_EQ(Prefs({"set", "PlayerMoney", "float", "12.75"}).code, 0);
    ASSERT_EQ(Prefs({"set", "GamePlayTime", "string", "61.5"}).code, 0);
    const std::string saved = Prefs({"dump"}).out;
    const fs::path file = dir / "export.json";
    Result exported = Run({"save", "export", file.string(), "--save", save.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;

    // Into a fresh store, replacing what it held.
    const fs::path other = dir / "other.db";
    // Since the dumps must be equal afterwards, this key has to disappear: an import replaces the
    // store and does not merge into it.
    ASSERT_EQ(Run({"prefs", "set", "Stale", "int", "1", "--save", other.string()}).code, 0);
    Result imported = Run({"save", "import", file.string(), "--save", other.string()});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Run({"prefs", "dump", "--save", other.string()}).out, saved);

    // Damaged, foreign, or typed against the game: refused, and the store is as it was.
    std::string text = ReadAll(file);
    // The changed file is still well-formed JSON with a plausible number of the same length, so
    // parsing it is not enough to notice the damage.
    const std::string damaged = text.replace(text.find("12.75"), 5, "99.75");
    for (const std::string& bad :
         {damaged, std::string("{\"format\": \"other\"}"), std::string("not json")}) {
        std::ofstream(dir / "bad.json", std::ios::trunc) << bad;
        Result r = Run({"save", "import", (dir / "bad.json").string(), "--save", other.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("was not imported"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the store is unchanged"), std::string::npos) << r.err;
    }
    // Compared after all three refusals, so a partial import by any of them would show.
    EXPECT_EQ(Run({"prefs", "dump", "--save", other.string()}).out, saved);
    Result missing = Run({"save", "import", (dir / "missing.json").string(), "--save", other.string()});
    EXPECT_EQ(missing.code, 1);
    // Exporting onto a folder is an error too.
    EXPECT_EQ(Run({"save", "export", dir.string(), "--save", save.string()}).code, 1);
}

// A loopback port free a moment ago.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    // The port was left at zero, so the system picks a free one on bind and getsockname reads it
    // back. If either call fails the result stays 0, which the caller has to check.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    // The port must be released before the server can bind to it.
    close(fd);
    return port;
}

// The server is a module the binary opens for this command only.
TEST_F(Cli, ServeServesTheFolderUntilTerminated) {
    fs::create_directories(dir / "site");
    std::ofstream(dir / "site" / "config.json") << R"({"inAudit": false})";
    const int port = FreePort();
    ASSERT_GT(port, 0);
    // Built before the fork, so the child has nothing to do but start the program.
    const std::string portText = std::to_string(port), root = (dir / "site").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(LOOPLINE_BINARY, LOOPLINE_BINARY, "serve", "--port", portText.c_str(), "--root", root.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without flushing the test runner's
        // copied buffers or running its exit handlers, and without going on with the tests.
        _exit(127);
    }
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:" + portText + "/config.json";
    request.connectTimeoutSeconds = 1;
    // Perform needs a cancel flag; this one is never raised.
    const std::atomic<bool> cancel{false};
    engine::HttpResponse response;
    // The server needs a moment before it listens, so failed requests are repeated up to 100
    // times, 50 ms apart, until one succeeds.
    for (int i = 0; i < 100 && !response.ok(); ++i) {
        response = engine::CurlHttp::Perform(request, cancel);
        if (!response.ok()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.body, R"({"inAudit": false})");
    kill(child, SIGTERM);
    int status = 0;
    // Collects the child's status, which also keeps it from staying behind as a zombie.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The server has to catch the signal and exit with 0; being killed by SIGTERM would fail
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Cli, HelpListsEveryModeAndOption) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    // Looks for plain substrings, so the layout of the help text can change as long as these words
    // stay.
    for (const char* word :
         {"--headless",    "--seconds", "--dt",        "--save",       "--report",
          "--data",        "prefs get", "prefs set",   "prefs dump",   "int|float|string",
          "--qa",          "--console", "--analytics", "save export",  "save import",
          "serve",         "--port",    "--root",      "--config-url", "--ad-inventory-url",
          "--save-at-exit"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
