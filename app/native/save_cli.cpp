// Save export and import through the store's document form.
#include "app/native/save_cli.h"

#include "app/core/save_file.h"
#include "app/native/prefs_cli.h"
#include "platform/native/sqlite_prefs.h"
#include "platform/output_file.h"
#include "platform/paths.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Moves a whole save between the SQLite store and a single file. Export opens the store read-only
// and writes the text from SaveFileText; Import reads and parses the file first and only then
// opens the store to replace its entries. Both find the store through StoreFile, so --save applies
// in either direction.
std::filesystem::path StoreFile(const CommandLine& options) {
    return options.save ? *options.save : engine::Paths::UserDataFolder() / "loopline.db";
}

int Export(const CommandLine& options) {
    const std::filesystem::path store = StoreFile(options);
    engine::SqlitePrefs prefs(store, engine::StoreAccess::ReadOnly);
    std::size_t values = 0;
    const std::string text = SaveFileText(prefs, &values);
    try {
        engine::WriteFileAtomically(options.file, text);
    } catch (const engine::OutputError& error) {
        std::cerr << "loopline: error: the save was not exported: " << error.what() << "\n";
        return 1;
    }
    std::cout << "exported " << values << " values from " << store.string() << " to " << options.file.string()
              << "\n";
    return 0;
}

int Import(const CommandLine& options) {
    std::ifstream in(options.file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // A directory can be opened as a stream on Linux, so it is tested separately. An empty file
    // sets the fail state on text, not on in, and so goes on to ReadSaveFile as an empty string.
    if (!in || std::filesystem::is_directory(options.file)) {
        std::cerr << "loopline: error: cannot read " << options.file.string() << "; the store is unchanged\n";
        return 1;
    }
    engine::PrefEntries entries;
    try {
        // Parsing finishes before the store is opened, which is what makes the "unchanged" message
        // below true.
        entries = ReadSaveFile(text.str());
    } catch (const engine::PrefsDocumentError& error) {
        std::cerr << "loopline: error: " << options.file.string() << " was not imported: " << error.what()
                  << "; the store is unchanged\n";
        return 1;
    }
    const std::filesystem::path store = StoreFile(options);
    engine::SqlitePrefs prefs(store);
    engine::ReplaceAll(prefs, entries);
    // ReplaceAll's outcome is taken from Trouble, so success is printed only after this check.
    if (!prefs.Trouble().empty()) {
        std::cerr << "loopline: error: the save was not imported: " << prefs.Trouble() << "\n";
        return 1;
    }
    std::cout << "imported " << entries.size() << " values from " << options.file.string() << " into "
              << store.string() << "\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const CommandLine& options) {
    return options.mode == CommandLine::Mode::SaveExport ? Export(options) : Import(options);
}
