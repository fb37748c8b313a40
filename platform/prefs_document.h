// A whole preference store as one versioned JSON document with a checksum, and back: the player's save
// export and import.
#pragma once

#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr const char* kSaveFormat = "loopline-save";
inline constexpr int kSaveVersion = 1;

// A document that is damaged, foreign, from a newer version, or holds a value the game cannot take.
class PrefsDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PrefEntries = std::vector<std::pair<std::string, PrefValue>>;

// {"format", "version", "values": [{"key", "type", "value"}...], "checksum"}. A key or text that is not
// valid UTF-8 is kept exactly as "keyHex" / "valueHex"; a float that is not finite as "nan", "inf", "-inf".
nlohmann::json PrefsToDocument(const PrefsBackend& store);

// "crc32:" and eight hex digits over the compact text of the "values" list.
std::string SaveChecksum(const nlohmann::json& values);

// The type a known key must have, or nothing for a key the game does not know (any type goes).
using ExpectedType = std::function<std::optional<PrefType>(const std::string& key)>;

// Checks the format, the version, the checksum and every entry (its type against `expected`, ints in
// range, no key twice) and returns the entries; throws PrefsDocumentError naming what is wrong.
PrefEntries PrefsFromDocument(const std::string& text, const ExpectedType& expected);

// Replaces everything in `store` with `entries` in one commit.
void ReplaceAll(PrefsBackend& store, const PrefEntries& entries);

}  // namespace engine
