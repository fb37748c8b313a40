// Opening addresses: only http, https and market leave the game; xdg-open gets an argument vector, no shell;
// market addresses become their https store page. Also the masking of secrets and the analytics file.
#include "platform/application.h"
#include "platform/native/analytics_file.h"
#include "platform/native/desktop_services.h"
#include "support/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// Each address goes through the predicate and then through Application::OpenURL, so a refusal must
// also hold at the call that would hand the address on.
TEST(UrlOpener, OnlyHttpHttpsAndMarketAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case& c :
         {Case{"https://example.com/a?b=1", true}, Case{"http://example.com", true},
          Case{"HTTPS://EXAMPLE.COM", true}, Case{"market://details?id=com.a.b", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"intent://x", false},
          Case{"https:example.com", false}, Case{"https://", false}, Case{"", false},
          Case{"/usr/bin/xterm", false}, Case{"-e https://x", false}, Case{"https://a.com/ x", false},
          Case{"https://a.com/\nx", false}}) {
        EXPECT_EQ(engine::IsOpenableUrl(c.url), c.openable) << c.url;
        auto urls = std::make_unique<engine::RecordingUrlOpener>();
        // Taken before the move, which leaves urls empty. The pointer is used only until the next
        // pass installs another recorder.
        auto* opened = &urls->opened;
        engine::Application::SetUrlBackend(std::move(urls));
        EXPECT_EQ(engine::Application::OpenURL(c.url), c.openable) << c.url;
        EXPECT_EQ(opened->size(), c.openable ? 1u : 0u) << c.url;
    }
    // The backend is set through a static call and would outlast this test, so the recorder is
    // dropped here.
    engine::Application::SetUrlBackend(nullptr);
}

TEST(UrlOpener, XdgOpenIsGivenTheDesktopPageAsOneArgument) {
    std::vector<std::vector<std::string>> spawned;
    // Stands in for starting a program. It reports success, so a false from Open must come from
    // the opener's own decision.
    engine::XdgUrlOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    EXPECT_TRUE(opener.Open("market://details?id=com.loopline.train"));
    EXPECT_TRUE(opener.Open("https://example.com/?q=a;b&c=$(x)"));
    EXPECT_FALSE(opener.Open("market://search?q=trains")) << "no desktop page for it";
    // Three calls but two launches: the refused search address must not reach the callback. The
    // assertion stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0],
              (std::vector<std::string>{"xdg-open",
                                        "https://play.google.com/store/apps/details?id=com.loopline.train"}));
    EXPECT_EQ(spawned[1], (std::vector<std::string>{"xdg-open", "https://example.com/?q=a;b&c=$(x)"}));
}

TEST(UrlOpener, ShellCharactersReachTheProgramUntouched) {
    testing_support::TempDir dir("loopline-xdg");
    const fs::path got = dir / "args", marker = dir / "ran-by-a-shell";
    {
        // The inner block closes the script before it is run; until then its text may still sit in
        // the stream's buffer.
        std::ofstream fake(dir / "xdg-open");
        // The script writes its argument count and first argument on separate lines. "$1" is
        // quoted so that the script itself does not split the address.
        fake << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << got.string() << "'\n";
    }
    ::chmod((dir / "xdg-open").c_str(), 0755);
    // Copied into a string because setenv may invalidate the pointer getenv returned; the copy
    // also restores PATH afterwards.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);

    const std::string url = "https://example.com/?a=1;touch '" + marker.string() + "'&b=$(touch " +
                            marker.string() + ")|x`touch " + marker.string() + "`";
    // A space makes an address unopenable, so each becomes a plus while the quotes, semicolon,
    // pipe and backticks stay.
    const std::string noSpaces = [&] {
        std::string u = url;
        for (char& ch : u)
            if (ch == ' ') ch = '+';
        return u;
    }();
    EXPECT_TRUE(engine::XdgUrlOpener().Open(noSpaces));
    // The script runs as its own process, so the test polls for its output, for at most 100 times
    // 20 ms, or two seconds.
    for (int i = 0; i < 100 && testing_support::ReadFile(got).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(testing_support::ReadFile(got), "1\n" + noSpaces + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

// The masked text keeps the length of the key. Five letters are too few to show a start, so
// "short" becomes five stars.
TEST(Secrets, LogLinesShowOnlyTheStartOfAKey) {
    EXPECT_EQ(engine::MaskSecret("lpu2Yq6bW4vK7cQe3dEf"), "lpl7****************");
    EXPECT_EQ(engine::MaskSecret("short"), "*****");
    EXPECT_EQ(engine::MaskSecret(""), "");
}

TEST(AnalyticsFile, EachEventIsOneJsonLineWrittenAtOnce) {
    testing_support::TempDir dir("loopline-analytics");
    const fs::path file = dir / "a.jsonl";
    {
        engine::FileAnalytics sink(file);
        ASSERT_TRUE(sink.ok());
        sink.LogEvent("attribution_connect", {{"store", std::string("GooglePlay")}, {"n", 2.5}});
        // Flushed already: a run killed now keeps the line, its parameters in the order logged.
        const std::string line = testing_support::ReadFile(file);
        ASSERT_TRUE(line.ends_with("\n"));
        // The ordered parser keeps keys as written; the plain one would sort "n" before "store"
        // and hide a wrong order.
        const auto event = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(event["event"], "attribution_connect");
        EXPECT_EQ(event["params"].dump(), R"({"store":"GooglePlay","n":2.5})");
        const std::string time = event["time"];
        EXPECT_EQ(time.size(), 24u) << time;  // 2026-01-02T03:04:05.678Z
        EXPECT_TRUE(time.ends_with("Z"));
        sink.LogEvent("social_activate_app", {});
    }
    // A second sink on the same path must append: truncating on open would lose the first two
    // events.
    engine::FileAnalytics again(file);
    again.LogEvent("social_init", {});
    std::istringstream lines(testing_support::ReadFile(file));
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(events,
              (std::vector<std::string>{"attribution_connect", "social_activate_app", "social_init"}));
}
