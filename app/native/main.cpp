// Entry point: picks the front end from the command line.
#include "app/native/cli.h"
#include "app/native/game_front_end.h"
#include "app/native/headless.h"
#include "app/native/prefs_cli.h"
#include "app/native/save_cli.h"
#include "app/native/serve.h"
#include "core/qa_panel.h"
#include "platform/debug_console.h"
#include "platform/prefs.h"
#include "platform/startup_trace.h"

#include <exception>
#include <iostream>

// Turns the command line into options, sets the process-wide switches and hands the run to one
// front end, whose return value becomes the exit code. When ParseCommandLine yields a code, the
// run ends with it before a switch is set or a mode started. Save export and import share one
// command, and modes without a case of their own go to RunPrefsCommand.
int main(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
    CommandLine options;
    if (auto code = ParseCommandLine(argc, argv, options)) return *code;
    QA::QAButtons::showOnStart = options.qa;
    if (options.console) engine::DebugConsole::SetEnabled(true);
    try {
        switch (options.mode) {
            case CommandLine::Mode::Desktop:
                return RunDesktopGame(options);
            case CommandLine::Mode::Screenshot:
                return RunGameScreenshot(options);
            case CommandLine::Mode::Headless:
                return RunHeadless(options);
            case CommandLine::Mode::SaveExport:
            case CommandLine::Mode::SaveImport:
                return RunSaveCommand(options);
            case CommandLine::Mode::Serve:
                return RunServe(options);
            default:
                return RunPrefsCommand(options);
        }
    } catch (const engine::StorageError& error) {
        // RunPrefsCommand and RunSaveCommand let StorageError through, so a store that cannot be
        // opened ends here as one line and exit code 1.
        std::cerr << "loopline: error: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "loopline: unexpected error: " << error.what() << "\n";
        return 1;
    }
}
