// Save import: any bytes given as an exported save must be refused with PrefsDocumentError or accepted.
#include "platform/prefs_document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A few typed keys so the type checks run, as with the game's own keys.
    const engine::ExpectedType expected = [](const std::string& key) -> std::optional<engine::PrefType> {
        if (key == "money") return engine::PrefType::Float;
        if (key == "CurrentLevel") return engine::PrefType::Int;
        if (key == "language") return engine::PrefType::String;
        return std::nullopt;
    };
    try {
        engine::PrefsFromDocument(std::string(reinterpret_cast<const char*>(data), size), expected);
    } catch (const engine::PrefsDocumentError&) {
    }
    return 0;
}
