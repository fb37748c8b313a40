// The store file as outside input (a damaged disk, a hand-edited or hostile file): reading it as the prefs
// commands do, then opening it as the game does, clamping it to the game data and saving into it, must
// end in a StorageError or a working store.
#include "fuzz/fuzz_data_files.h"
#include "platform/debug_log.h"
#include "platform/json_text.h"
#include "platform/native/sqlite_prefs.h"
#include "platform/prefs.h"
#include "scenes/game_data.h"
#include "scenes/stored_state.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void ReadAsTheCommandsDo(const std::filesystem::path& file) {
    try {
        engine::PlayerPrefs::SetBackend(
            std::make_unique<engine::SqlitePrefs>(file, engine::StoreAccess::ReadOnly));
        (void)engine::JsonText(engine::PlayerPrefs::Dump());
    } catch (const engine::StorageError&) {
    }
    engine::PlayerPrefs::SetBackend(nullptr);
}

void PlayOnIt(const std::filesystem::path& file, const GameData& game) {
    try {
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(file));
        ClampStoredState(game);
        {
            engine::PrefsBatch batch;
            engine::PlayerPrefs::SetInt("MergeCount", engine::PlayerPrefs::GetInt("MergeCount") + 1);
            engine::PlayerPrefs::SetString("language", "en");
        }
        engine::PlayerPrefs::Save();
    } catch (const engine::StorageError&) {
    }
    engine::PlayerPrefs::SetBackend(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFolder folder;
    static const GameData game = [] {
        engine::Debug::SetEchoToStderr(false);  // a damaged store is the normal case here
        return LoadGameData(LOOPLINE_FUZZ_ASSETS);
    }();
    const std::filesystem::path file = folder.path / "store.db";
    fuzz::WriteAll(file, reinterpret_cast<const char*>(data), size);
    ReadAsTheCommandsDo(file);
    PlayOnIt(file, game);
    folder.Empty();
    return 0;
}
