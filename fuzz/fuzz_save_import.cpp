// Save import: any bytes given as an exported save must be refused with PrefsDocumentError or accepted.
#include "fuzz/fuzz_data_files.h"
#include "platform/prefs_document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// A few typed keys so the type checks run, as with the game's own keys.
std::optional<engine::PrefType> Expected(const std::string& key) {
    if (key == "money" || key == "PlayerMoney") return engine::PrefType::Float;
    if (key == "CurrentLevel") return engine::PrefType::Int;
    if (key == "language") return engine::PrefType::String;
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The seeds must pass their checksum, or every mutation would stop at it.
    [[maybe_unused]] static const bool seedsImport = [] {
        for (const char* seed : {"/fuzz_save_import/save.json", "/fuzz_save_import/played.json"})
            engine::PrefsFromDocument(fuzz::ReadAll(std::string(LOOPLINE_FUZZ_CORPUS) + seed), Expected);
        return true;
    }();
    try {
        engine::PrefsFromDocument(std::string(reinterpret_cast<const char*>(data), size), Expected);
    } catch (const engine::PrefsDocumentError&) {
    }
    return 0;
}
