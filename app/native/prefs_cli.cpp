// loopline prefs get|set|dump.
#include "app/native/prefs_cli.h"

#include "app/native/stdout_text.h"
#include "core/pref_keys.h"
#include "platform/json_text.h"
#include "platform/native/sqlite_prefs.h"
#include "platform/paths.h"
#include "platform/prefs.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace {

// The whole text must be the number; "12abc", overflow and non-finite floats are refused.
std::optional<engine::PrefValue> ParseValue(const std::string& type, const std::string& text,
                                            std::string& error) {
    // from_chars skips no leading space and takes no plus sign, so " 5" and "+5" are refused while
    // "-5" passes.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (type == "int") {
        int value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // Tested before the leftover check, so 3000000000 is reported as too large for a 32-bit
        // int and not as malformed text.
        if (ec == std::errc::result_out_of_range) {
            error = "\"" + text + "\" is out of the range of an int";
            return std::nullopt;
        }
        // For "12abc" from_chars succeeds with 12 and stops at the "a"; only end != last shows
        // that text is left over.
        if (ec != std::errc() || end != last || text.empty()) {
            error = "\"" + text + "\" is not an int";
            return std::nullopt;
        }
        return value;
    }
    if (type == "float") {
        float value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // from_chars accepts "inf" and "nan" without an error, so isfinite has to refuse them;
        // "1e99" arrives as out of range instead.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(value))) {
            error = "\"" + text + "\" is not a finite float";
            return std::nullopt;
        }
        if (ec != std::errc() || end != last || text.empty()) {
            error = "\"" + text + "\" is not a float";
            return std::nullopt;
        }
        return value;
    }
    // Text of this type is taken as it stands, the empty string included.
    if (type == "string") return text;
    error = "unknown type \"" + type + "\": use int, float or string";
    return std::nullopt;
}

}  // namespace

// Chooses only between AtExit and ReadWrite access; get and dump need ReadOnly, so RunPrefsCommand
// builds its own store.
std::unique_ptr<engine::PrefsBackend> OpenStore(const CommandLine& options, std::filesystem::path* file) {
    std::filesystem::path path =
        options.save ? *options.save : engine::Paths::UserDataFolder() / "loopline.db";
    if (file) *file = path;
    return std::make_unique<engine::SqlitePrefs>(
        path, options.saveAtExit ? engine::StoreAccess::AtExit : engine::StoreAccess::ReadWrite);
}

std::filesystem::path InstallStore(const CommandLine& options) {
    std::filesystem::path file;
    // Ownership of the store passes to PlayerPrefs, while OpenStore fills in the path that the
    // caller gets back.
    engine::PlayerPrefs::SetBackend(OpenStore(options, &file));
    return file;
}

// Checks the value, installs the store, runs the one command and takes the store out again.
// Returns 2 for a value that does not parse, and 1 for an unset key, a value that was not stored
// or output that could not be written. StorageError from opening the store is left to main.
int RunPrefsCommand(const CommandLine& options) {
    std::optional<engine::PrefValue> toStore;
    if (options.mode == CommandLine::Mode::PrefsSet) {
        // Checked before the store is opened, so a bad value never touches it.
        std::string error;
        toStore = ParseValue(options.type, options.value, error);
        if (!toStore) {
            std::cerr << "loopline: prefs set: " << error << "; nothing was stored\n";
            return 2;
        }
    }

    // Reading opens the store read-only: a missing, foreign or damaged file is reported, never replaced.
    const bool reading = options.mode != CommandLine::Mode::PrefsSet;
    std::filesystem::path file =
        options.save ? *options.save : engine::Paths::UserDataFolder() / "loopline.db";
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(
        file, reading ? engine::StoreAccess::ReadOnly : engine::StoreAccess::ReadWrite));
    int code = 0;
    switch (options.mode) {
        case CommandLine::Mode::PrefsGet:
            // An unset key gives code 1 even when the game has a default for it. The default is
            // mentioned on standard error, so standard output carries nothing but a stored value.
            if (auto value = engine::PlayerPrefs::Get(options.key)) {
                code = WriteToStdout(engine::ToText(*value) + "\n", "the value");
            } else {
                std::cerr << "loopline: prefs get: \"" << options.key << "\" is not set";
                if (auto fallback = PrefKey::DefaultOf(options.key))
                    std::cerr << " (the game reads " << engine::TypeName(engine::TypeOf(*fallback)) << " "
                              << engine::ToText(*fallback) << " for it)";
                std::cerr << "\n";
                code = 1;
            }
            break;
        case CommandLine::Mode::PrefsSet:
            // toStore holds a value here, because a failed parse has already returned. Whether the
            // write worked is read from Trouble afterwards, where an empty text means success.
            engine::PlayerPrefs::Backend().Set(options.key, *toStore);
            if (!engine::PlayerPrefs::Trouble().empty()) {
                std::cerr << "loopline: error: prefs set: \"" << options.key
                          << "\" was not stored: " << engine::PlayerPrefs::Trouble() << "\n";
                code = 1;
            }
            break;
        case CommandLine::Mode::PrefsDump:
            code = WriteToStdout(engine::JsonText(engine::PlayerPrefs::Dump()) + "\n", "the dump");
            break;
        // main sends these modes to other commands. If one did arrive, the store would be opened
        // read-only and the result would be 0.
        case CommandLine::Mode::Desktop:
        case CommandLine::Mode::Headless:
        case CommandLine::Mode::Screenshot:
        case CommandLine::Mode::SaveExport:
        case CommandLine::Mode::SaveImport:
        case CommandLine::Mode::Serve:
            break;
    }
    // Trouble must be read before this point, while the store it reports on is still installed.
    engine::PlayerPrefs::SetBackend(nullptr);
    return code;
}
