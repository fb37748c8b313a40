/*
 * Turns a preference store into save text and back, with the expected value types taken from the
 * game's own defaults.
 */
#include "app/core/save_file.h"

#include "core/pref_keys.h"
#include "platform/json_text.h"

std::string SaveFileText(const engine::PrefsBackend& store, std::size_t* values) {
    const nlohmann::json document = engine::PrefsToDocument(store);
    if (values) *values = document["values"].size();
    return engine::JsonText(document) + "\n";
}

engine::PrefEntries ReadSaveFile(const std::string& text) {
    return engine::PrefsFromDocument(text, [](const std::string& key) -> std::optional<engine::PrefType> {
        // A key without a default gets no expected type.
        if (auto fallback = PrefKey::DefaultOf(key)) return engine::TypeOf(*fallback);
        return std::nullopt;
    });
}
