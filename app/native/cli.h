// The command line: modes and options of the loopline executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct CommandLine {
    enum class Mode {
        Desktop,
        Headless,
        Screenshot,
        PrefsGet,
        PrefsSet,
        PrefsDump,
        SaveExport,
        SaveImport,
        Serve
    };
    Mode mode = Mode::Desktop;

    double seconds = 10;
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::filesystem::path> save;
    bool saveAtExit = false;  // --save-at-exit: headless only
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> data;
    std::string bot;  // empty: no bot
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> analytics;
    bool qa = false;       // --qa: the QA buttons (money, time scale) on screen
    bool console = false;  // --console: the debug console on, whatever the remote configuration says  // the
                           // analytics log; default beside the store

    std::filesystem::path screenshot;  // --screenshot FILE.png
    int width = 720;                   // --size WxH of the window or the screenshot
    int height = 1280;
    bool sizeGiven = false;  // a headless run lays out at its own default size unless --size was given

    // Remote configuration and house ad inventory of a game run.
    std::optional<std::string> configUrl;
    std::optional<std::string> adInventoryUrl;

    int port = 8081;  // serve
    std::optional<std::filesystem::path> serveRoot;

    std::string key;
    std::string type;
    std::string value;

    std::filesystem::path file;  // save export|import FILE
};

// Fills `out` from argv. Returns an exit code when the program should stop now (help printed: 0,
// bad usage: 2, with the message on stderr), or nothing to go on and run.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);
