// Parsing of the command line into a mode and its options.
#include "app/native/cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// Printed under the option list that CLI11 makes itself. Names and defaults are repeated here by
// hand, such as the 3 seconds of a screenshot run set further down, so a change to the options has
// to be made in this text too.
constexpr const char* kModes =
    "Modes:\n"
    "  loopline [--size WxH] [--save PATH] [--data DIR]\n"
    "                                    play in a window (mouse as the finger); without a display it\n"
    "                                    says so and runs the headless game for 10 seconds instead\n"
    "  loopline --screenshot FILE.png [--seconds N] [--size WxH] [--save PATH] [--script FILE]\n"
    "      [--dt SECONDS] [--data DIR]   play N game seconds (default 3) offscreen, save the frame as PNG\n"
    "  loopline --headless --seconds N [--dt SECONDS] [--save PATH] [--report FILE] [--data DIR]\n"
    "                                    run the headless game for N game seconds\n"
    "      [--save-at-exit]              ...writing the store only when the run ends\n"
    "      [--bot idle|tapper|greedy]    ...played by a bot through the screen's buttons and taps\n"
    "      [--script FILE]               ...fed timed pointer events from a JSON list, e.g.\n"
    "                                    [{\"t\": 0.5, \"tap\": [x, y]}, {\"t\": 1, \"press\": [x, y]},\n"
    "                                     {\"t\": 1.2, \"release\": [x, y]},\n"
    "                                     {\"t\": 2, \"click\": \"BuyButton/CurrencyButton\"},\n"
    "                                     {\"t\": 3, \"app\": \"pause\"}, {\"t\": 4, \"app\": \"resume\"}]\n"
    "                                    t: seconds of play; x, y: screen pixels from the bottom left;\n"
    "                                    click: taps the centre of the UI element of that object name;\n"
    "                                    app: sends the game to the background and back\n"
    "  loopline prefs get KEY [--save PATH]\n"
    "                                    print the value stored under KEY\n"
    "  loopline prefs set KEY int|float|string VALUE [--save PATH]\n"
    "                                    store VALUE under KEY with that type\n"
    "  loopline prefs dump [--save PATH] print every stored key and value as a JSON object\n"
    "  loopline save export FILE [--save PATH]\n"
    "                                    write the whole save to FILE (JSON with a checksum)\n"
    "  loopline save import FILE [--save PATH]\n"
    "                                    replace the whole save with FILE's, after checking all of it\n"
    "  loopline serve [--port N] [--root DIR]\n"
    "                                    serve DIR (default: the data folder's serve/) on\n"
    "                                    http://127.0.0.1:N/ (default 8081) until Ctrl+C, e.g. for\n"
    "                                    --config-url http://127.0.0.1:8081/config.json\n"
    "  Any game run also takes --config-url URL, --ad-inventory-url URL and --analytics FILE.\n";

// About 115 days. The message that reports the limit spells it out in digits, so the two change
// together.
constexpr double kMaxSeconds = 1e7;
// Below a tenth of a millisecond a frame moves nothing a player could see, and a run of game seconds
// takes hours.
constexpr double kMinFrameSeconds = 1e-4;

// With position 0, rfind can only match at the very start, so this is a prefix test. Letter case
// counts, and what follows the prefix is not looked at.
bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Hands back the exit code in the type ParseCommandLine returns, so a failed check is one return
// statement.
std::optional<int> UsageError(const std::string& message) {
    std::cerr << "loopline: " << message << " (see loopline --help)\n";
    return 2;
}

}  // namespace

// Gives nothing when the run should go on, or the exit code to end with: 0 after help, 2 after a
// usage error. The work goes in stages: declare the options, parse, pick the mode, then refuse
// options that do not fit it and values out of range. The parser writes straight into the fields
// of out, so after an error they may be partly filled.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    CLI::App app{"Loopline: an idle game of a train of carts on a looping rail.", "loopline"};
    app.footer(kModes);
    // At most one subcommand; with none, the options alone choose between the window, headless and
    // screenshot runs.
    app.require_subcommand(0, 1);

    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window, with a fixed frame time, and print a report");
    // The option pointers are kept because testing one tells whether the user gave it, which the
    // value cannot: --seconds 10 equals the default, yet it still selects the headless run.
    auto* seconds =
        app.add_option("--seconds", out.seconds, "Game seconds to run (default 10)")->type_name("N");
    auto* dt = app.add_option("--dt", out.frameSeconds, "Frame time in seconds (default 1/60)")
                   ->type_name("SECONDS");
    auto* report = app.add_option("--report", out.report, "Write the JSON report to FILE instead of stdout")
                       ->type_name("FILE");
    auto* qa = app.add_flag("--qa", out.qa, "Show the QA buttons: money (hold for more) and time scale");
    auto* console = app.add_flag("--console", out.console, "Switch the debug console on");
    auto* data = app.add_option("--data", out.data, "Folder of the game's data files")->type_name("DIR");
    auto* bot = app.add_option("--bot", out.bot, "Let a bot play: idle, tapper or greedy")
                    ->check(CLI::IsMember({"idle", "tapper", "greedy"}))
                    ->type_name("NAME");
    auto* script = app.add_option("--script", out.script, "Play the timed pointer events of a JSON file")
                       ->type_name("FILE");
    auto* screenshot =
        app.add_option("--screenshot", out.screenshot, "Play offscreen and save the last frame as PNG")
            ->type_name("FILE.png");
    std::string size;
    auto* sizeOption = app.add_option("--size", size,
                                      "Window or screenshot size in pixels (default 720x1280), or the "
                                      "headless run's screen (default 1080x1920)")
                           ->type_name("WxH");
    // The same text serves the main command and the prefs and save subcommands. They all fill the
    // one save field, so the option may stand before or after the subcommand's name.
    const char* saveHelp = "Preference store file (default: loopline.db in the user data folder)";
    app.add_option("--save", out.save, saveHelp)->type_name("PATH");
    auto* saveAtExit = app.add_flag("--save-at-exit", out.saveAtExit,
                                    "Headless: write the store once, at the end of the run, not at every "
                                    "change (for simulations; a crash loses the run's progress)");
    auto* analytics =
        app.add_option(
               "--analytics", out.analytics,
               "Analytics log, one JSON line per event (default: loopline-analytics.jsonl beside the store)")
            ->type_name("FILE");

    auto* configUrl =
        app.add_option("--config-url", out.configUrl, "Address of the remote game configuration")
            ->type_name("URL");
    auto* inventoryUrl =
        app.add_option("--ad-inventory-url", out.adInventoryUrl,
                       "Address of the house ads' inventory (default: inventory.json beside --config-url)")
            ->type_name("URL");

    CLI::App* prefs = app.add_subcommand("prefs", "Read or change the preference store");
    prefs->require_subcommand(1);
    CLI::App* get = prefs->add_subcommand("get", "Print the value stored under KEY");
    get->add_option("KEY", out.key, "Key")->required();
    get->add_option("--save", out.save, saveHelp)->type_name("PATH");
    CLI::App* set = prefs->add_subcommand("set", "Store VALUE under KEY as int, float or string");
    set->add_option("KEY", out.key, "Key")->required();
    set->add_option("TYPE", out.type, "int, float or string")->required();
    set->add_option("VALUE", out.value, "Value")->required();
    set->add_option("--save", out.save, saveHelp)->type_name("PATH");
    CLI::App* dump = prefs->add_subcommand("dump", "Print every key and value as a JSON object");
    dump->add_option("--save", out.save, saveHelp)->type_name("PATH");

    // FILE is the exported document, while --save names the store it is made from or loaded into.
    CLI::App* save = app.add_subcommand("save", "Export the whole save to a file, or import one");
    save->require_subcommand(1);
    CLI::App* saveExport = save->add_subcommand("export", "Write every stored value to FILE");
    saveExport->add_option("FILE", out.file, "The save file to write")->required();
    saveExport->add_option("--save", out.save, saveHelp)->type_name("PATH");
    CLI::App* saveImport = save->add_subcommand("import", "Replace the store with the values of FILE");
    saveImport->add_option("FILE", out.file, "The save file to read")->required();
    saveImport->add_option("--save", out.save, saveHelp)->type_name("PATH");
    CLI::App* serve = app.add_subcommand("serve", "Serve a folder of files on 127.0.0.1 over HTTP");
    serve->add_option("--port", out.port, "Port (default 8081)")->check(CLI::Range(1, 65535))->type_name("N");
    serve->add_option("--root", out.serveRoot, "Folder to serve (default: the data folder's serve/)")
        ->type_name("DIR");

    // Both help exceptions derive from ParseError, so they must be caught before it. Otherwise
    // --help would be reported as a usage error with code 2, where app.exit prints the help and
    // gives 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }

    // "--seconds ''" or "--data=" would otherwise run with a zero or the current folder.
    for (const CLI::App* command : {&app, prefs, get, set, dump, save, saveExport, saveImport})
        for (const CLI::Option* option : command->get_options())
            for (const std::string& given : option->results())
                if (given.empty() && !option->get_positional())
                    return UsageError(option->get_name() + " needs a value, not an empty one");

    // Wider than the test that selects a headless run: --data is counted because serve and the
    // store commands refuse it, though a window run accepts it.
    bool headlessOptions = headless || *seconds || *dt || *report || *data || *bot || *script;
    const bool gameServices = *configUrl || *inventoryUrl || *analytics;
    if (serve->parsed()) {
        if (headlessOptions || *screenshot || *sizeOption || gameServices || *qa || *console)
            return UsageError("serve takes only --port and --root");
        out.mode = CommandLine::Mode::Serve;
        return std::nullopt;
    }
    for (const auto* url : {&out.configUrl, &out.adInventoryUrl})
        if (*url && !IsWebAddress(**url))
            return UsageError("--config-url and --ad-inventory-url take http(s) addresses");
    // The first match wins, with subcommands ahead of options. --screenshot is tested before the
    // headless group because it shares --seconds, --dt and --script with it: --screenshot a.png
    // --seconds 5 is a screenshot run, --seconds 5 alone a headless one.
    if (get->parsed())
        out.mode = CommandLine::Mode::PrefsGet;
    else if (set->parsed())
        out.mode = CommandLine::Mode::PrefsSet;
    else if (dump->parsed())
        out.mode = CommandLine::Mode::PrefsDump;
    else if (saveExport->parsed())
        out.mode = CommandLine::Mode::SaveExport;
    else if (saveImport->parsed())
        out.mode = CommandLine::Mode::SaveImport;
    else if (*screenshot)
        out.mode = CommandLine::Mode::Screenshot;
    else if (headless || *seconds || *dt || *report || *bot || *script)
        out.mode = CommandLine::Mode::Headless;
    else
        out.mode = CommandLine::Mode::Desktop;
    // Covers the save commands as well as the prefs ones: it is whatever remains after the three
    // game modes, serve having returned already. A new mode has to be considered here, or it
    // counts as a store command.
    const bool prefsMode = out.mode != CommandLine::Mode::Headless &&
                           out.mode != CommandLine::Mode::Desktop &&
                           out.mode != CommandLine::Mode::Screenshot;
    if (prefsMode && (*screenshot || *sizeOption || *analytics || *qa || *console))
        return UsageError(
            "--screenshot, --size, --analytics, --qa and --console do not apply to prefs commands");
    if (prefsMode && (*configUrl || *inventoryUrl))
        return UsageError("--config-url and --ad-inventory-url do not apply to prefs commands");
    if (out.mode == CommandLine::Mode::Screenshot) {
        if (headless || *report || *bot)
            return UsageError("--headless, --report and --bot do not apply to --screenshot");
        if (out.screenshot.empty()) return UsageError("--screenshot needs a file path");
        // The field already holds the general default of 10, so only the option itself shows that
        // no length was asked for.
        if (!*seconds) out.seconds = 3;
    }
    // Judged by the mode, not by --headless: with --bot idle it passes, since a bot alone selects
    // a headless run, while by itself it would go with a window and is refused.
    if (*saveAtExit && out.mode != CommandLine::Mode::Headless)
        return UsageError("--save-at-exit applies to headless runs only");
    if (*sizeOption) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three fields must be read. 720x1280 gives 720, x and 1280 and leaves rest
        // unread; 720x1280p fills all four and 720x only two, so both fail. A negative size is
        // read as a number and then fails the lower bound.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
            w < 64 || h < 64 || w > 8192 || h > 8192)
            return UsageError("--size must be WIDTHxHEIGHT, each 64 to 8192 pixels, e.g. 720x1280");
        out.width = w;
        out.height = h;
        // The default size differs between window and headless runs, so a size the user chose has
        // to be told apart from one left at its default.
        out.sizeGiven = true;
    }
    if (prefsMode && headlessOptions)
        return UsageError(
            "--headless, --seconds, --dt, --report, --data, --bot and --script do not apply to prefs "
            "commands");

    // The finite test is needed because NaN makes both comparisons false and would slip through.
    // Zero is allowed and gives a headless run without frames.
    if (!std::isfinite(out.seconds) || out.seconds < 0 || out.seconds > kMaxSeconds)
        return UsageError("--seconds must be a number of seconds from 0 to 10000000 (about 115 days)");
    if (!std::isfinite(out.frameSeconds) || out.frameSeconds < kMinFrameSeconds || out.frameSeconds > 1)
        return UsageError("--dt must be a frame time from 0.0001 to 1 second");
    // Each limit alone would still allow 1e7 / 1e-4 = 1e11 frames, so the quotient has its own.
    // The longest run at 1/60 s is 6e8 frames and passes.
    if (out.seconds / out.frameSeconds > 1e9)
        return UsageError("--seconds and --dt ask for more than a billion frames");
    if (out.save && out.save->empty()) return UsageError("--save needs a file path");
    if (out.analytics && out.analytics->empty()) return UsageError("--analytics needs a file path");
    const bool saveMode =
        out.mode == CommandLine::Mode::SaveExport || out.mode == CommandLine::Mode::SaveImport;
    // A required positional can still be given as an empty text, and the earlier search for empty
    // values skips positionals, so KEY is tested here. Dump and the save commands take no KEY and
    // are left out; an empty VALUE is let through.
    if (out.key.empty() && prefsMode && !saveMode && out.mode != CommandLine::Mode::PrefsDump)
        return UsageError("KEY must not be empty");
    if (saveMode && out.file.empty()) return UsageError("FILE must not be empty");
    return std::nullopt;
}
