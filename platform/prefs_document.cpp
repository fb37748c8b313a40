// Save documents: writing, checking and reading back.
#include "platform/prefs_document.h"

#include "platform/json_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

namespace engine {
namespace {

using nlohmann::json;

// The table is filled once, on the first call: each entry is one byte's remainder after eight
// shift steps, low bit first. An empty text gives 0, because the start value and the final XOR
// cancel out.
std::uint32_t Crc32(const std::string& text) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : text) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Lets the JSON library judge: dump() in its default strict mode throws type_error on a string
// that is not valid UTF-8. The dumped text itself is not used.
bool IsUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes back just what ToHex writes: "c3" gives the byte 0xC3, while "C3" and the odd-length "c"
// give nothing. An empty text is valid and gives an empty string.
std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// A text under `name`, or its bytes under `name` + "Hex".
void PutText(json& entry, const std::string& name, const std::string& text) {
    if (IsUtf8(text))
        entry[name] = text;
    else
        entry[name + "Hex"] = ToHex(text);
}

[[noreturn]] void Bad(const std::string& what) {
    throw PrefsDocumentError(what);
}

std::string GetText(const json& entry, const std::string& name, const std::string& where) {
    const auto plain = entry.find(name);
    const auto hex = entry.find(name + "Hex");
    if ((plain == entry.end()) == (hex == entry.end()))
        Bad(where + ": needs exactly one of \"" + name + "\" and \"" + name + "Hex\"");
    if (plain != entry.end()) {
        if (!plain->is_string()) Bad(where + "." + name + ": must be a text");
        return plain->get<std::string>();
    }
    if (!hex->is_string()) Bad(where + "." + name + "Hex: must be a text of hex digits");
    auto bytes = FromHex(hex->get<std::string>());
    if (!bytes) Bad(where + "." + name + "Hex: must be pairs of lower-case hex digits");
    return *bytes;
}

PrefValue Value(const json& entry, PrefType type, const std::string& where) {
    if (type == PrefType::String) return GetText(entry, "value", where);
    const auto v = entry.find("value");
    if (v == entry.end()) Bad(where + ".value: missing");
    if (type == PrefType::Int) {
        if (!v->is_number_integer()) Bad(where + ".value: must be a whole number");
        // The library keeps non-negative parsed integers as unsigned, so they are compared as
        // such: 18446744073709551615 read as a signed 64-bit number would become -1 and pass.
        // 2147483647 fits, 2147483648 does not.
        const bool fits =
            v->is_number_unsigned()
                ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      v->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) Bad(where + ".value: outside the range of an int");
        return static_cast<int>(v->get<std::int64_t>());
    }
    // JSON has no notation for these three, so PrefsToDocument writes them as words. Other texts
    // are refused, even one that spells a number, such as "1.5".
    if (v->is_string()) {
        const std::string word = v->get<std::string>();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "-inf") return -std::numeric_limits<float>::infinity();
        Bad(where + ".value: must be a number, \"nan\", \"inf\" or \"-inf\"");
    }
    if (!v->is_number()) Bad(where + ".value: must be a number");
    const double d = v->get<double>();
    // Up to half a step past the largest float still rounds to it (the shortest text of it does).
    const double limit =
        static_cast<double>(std::numeric_limits<float>::max()) * (1.0 + std::ldexp(1.0, -25));
    // 3.4028235e38 is slightly above the largest float yet below the limit, and the cast rounds it
    // back; 3.5e38 is refused. The negated test would refuse a NaN too.
    if (!(std::fabs(d) < limit)) Bad(where + ".value: outside the range of a float");
    return static_cast<float>(d);
}

}  // namespace

// Hashes the list as JsonText prints it, not the file's own characters, so re-indenting a save
// keeps it valid. Writing and checking share this function: a change in how JsonText prints values
// would make earlier saves fail the check.
std::string SaveChecksum(const json& values) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", Crc32(JsonText(values, -1)));
    return std::string("crc32:") + text;
}

json PrefsToDocument(const PrefsBackend& store) {
    json values = json::array();
    for (const std::string& key : store.Keys()) {
        const std::optional<PrefValue> value = store.Get(key);
        if (!value) continue;
        json entry = json::object();
        PutText(entry, "key", key);
        entry["type"] = TypeName(TypeOf(*value));
        if (const std::string* text = std::get_if<std::string>(&*value)) {
            PutText(entry, "value", *text);
        } else if (const float* f = std::get_if<float>(&*value); f && !std::isfinite(*f)) {
            entry["value"] = std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf");
        } else {
            entry["value"] = ToJson(*value);
        }
        values.push_back(std::move(entry));
    }
    json document = json::object();
    document["format"] = kSaveFormat;
    document["version"] = kSaveVersion;
    // Taken before the move on the next line, which empties `values`.
    document["checksum"] = SaveChecksum(values);
    document["values"] = std::move(values);
    return document;
}

// Touches no store: a document that fails at its last entry has changed nothing, and the entries
// can go to ReplaceAll once all of them have passed.
PrefEntries PrefsFromDocument(const std::string& text, const ExpectedType& expected) {
    json document;
    try {
        // Runs during the parse, so deep nesting stops it early. Bad throws a PrefsDocumentError,
        // which is not a json::exception, so it passes the catch below with its own message.
        document = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > 8) Bad("not a save: nested deeper than a save ever is");
            return true;
        });
    } catch (const json::exception& e) {
        Bad(std::string("not a save: not valid JSON: ") + e.what());
    }
    if (!document.is_object() || document.value("format", json()) != kSaveFormat)
        Bad(std::string("not a save of this game (no \"format\": \"") + kSaveFormat + "\")");
    const json version = document.value("version", json());
    if (!version.is_number_integer()) Bad("the save has no version number");
    // Checked before the values and the checksum, so a save from a newer version is reported as
    // such and not as damaged.
    if (version.get<std::int64_t>() > kSaveVersion)
        Bad("the save was made by a newer version of the game (save version " + version.dump() + ")");
    if (version.get<std::int64_t>() < 1) Bad("the save has an unknown version " + version.dump());
    const auto values = document.find("values");
    if (values == document.end() || !values->is_array()) Bad("the save has no list of values");
    const json checksum = document.value("checksum", json());
    if (!checksum.is_string() || checksum.get<std::string>() != SaveChecksum(*values))
        Bad("the save is damaged: its checksum does not match its values");

    PrefEntries entries;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < values->size(); ++i) {
        const std::string where = "values[" + std::to_string(i) + "]";
        const json& entry = (*values)[i];
        if (!entry.is_object()) Bad(where + ": must be an object");
        const std::string key = GetText(entry, "key", where);
        if (key.empty()) Bad(where + ".key: must not be empty");
        // Compares decoded keys, so a "key" of "a" and a "keyHex" of "61" count as the same key.
        if (!seen.insert(key).second) Bad(where + ".key: \"" + key + "\" appears twice");
        const json type = entry.value("type", json());
        std::optional<PrefType> parsed;
        for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
            if (type == TypeName(t)) parsed = t;
        if (!parsed) Bad(where + ".type: must be \"int\", \"float\" or \"string\"");
        // An empty `expected` function skips this check, and so does a key it returns nothing for.
        // It runs before Value, so a type mismatch is reported ahead of a bad value.
        if (auto wanted = expected ? expected(key) : std::nullopt; wanted && *wanted != *parsed)
            Bad(where + ": \"" + key + "\" is a " + TypeName(*wanted) + " in the game, not a " +
                TypeName(*parsed));
        entries.emplace_back(key, Value(entry, *parsed, where));
    }
    return entries;
}

// Clearing first drops keys that `entries` lacks; an empty list leaves an empty store. The batch
// is opened on the backend directly, so this must not run inside an open PrefsBatch: backend
// batches do not nest.
void ReplaceAll(PrefsBackend& store, const PrefEntries& entries) {
    store.BeginBatch();
    store.DeleteAll();
    for (const auto& [key, value] : entries) store.Set(key, value);
    store.EndBatch();
}

}  // namespace engine
