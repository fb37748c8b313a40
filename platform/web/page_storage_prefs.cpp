// localStorage through a few lines of JavaScript; the record is JSON of tagged values.
#include "platform/web/page_storage_prefs.h"

#include "platform/debug_log.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

// clang-format off (JavaScript: the formatter would split its operators)
// 1 with the text in *out (malloc'd), 0 when there is no record, -1 when storage cannot be read.
EM_JS(int, loopline_storage_read, (const char* name, char** out), {
    try {
        // A missing key gives null, while a record holding an empty text is still a string and
        // counts as found.
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text == null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        HEAPU32[out >> 2] = buffer;
        return 1;
    } catch (e) {
        // Merely touching localStorage can throw when the page is denied storage, so the lookup
        // sits inside the try too.
        return -1;
    }
});

// 1 when the record is stored, 0 when the page refused it (blocked or full).
EM_JS(int, loopline_storage_write, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Tells a blocked store from a full one after a failed write: reading still works when only the
// quota is spent. The probe key need not exist, since getItem returns null for it without
// throwing.
EM_JS(int, loopline_storage_usable, (), {
    try {
        window.localStorage.getItem("loopline.probe");
        return 1;
    } catch (e) {
        return 0;
    }
});

// A damaged record is kept beside the fresh one rather than overwritten.
EM_JS(void, loopline_storage_set_aside, (const char* name, const char* text), {
    try {
        // The time in milliseconds gives each damaged copy its own key, so a later one does not
        // replace an earlier one.
        window.localStorage.setItem(UTF8ToString(name) + ".damaged-" + Date.now(), UTF8ToString(text));
    } catch (e) {
    }
});

// Without this the browser may clear the page's storage under pressure (or after days without a visit).
EM_JS(void, loopline_storage_ask_persistent, (), {
    try {
        // The answer comes as a promise nobody waits for; the empty catch keeps a refusal from
        // surfacing as an unhandled rejection.
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function(){});
    } catch (e) {
    }
});

// The page shows the sentence once, over the game.
EM_JS(void, loopline_storage_notice, (const char* text), {
    var message = UTF8ToString(text);
    console.warn(message);
    if (Module["notice"]) Module["notice"](message);
});
// clang-format on

namespace engine {
namespace {

constexpr const char* kUnavailable =
    "This browser does not let the game save here; progress lasts only until the page closes.";
constexpr const char* kFull = "The browser's storage is full; progress is kept only until the page closes.";

// Wraps a value in a one-member object whose key names its type, as JSON alone would not keep int
// and float apart: int 3 becomes {"i":3}.
nlohmann::json Tagged(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"i", *i}};
    if (const float* f = std::get_if<float>(&value)) return {{"f", ToJson(value)}};
    return {{"s", std::get<std::string>(value)}};
}

std::optional<PrefValue> Untagged(const nlohmann::json& json) {
    if (!json.is_object() || json.size() != 1) return std::nullopt;
    const auto& [tag, value] = *json.items().begin();
    if (tag == "i" && value.is_number_integer()) {
        const auto wide = value.get<long long>();
        // Read wide first so the range can be tested before narrowing: 3000000000 is dropped
        // rather than wrapped to a negative int.
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return static_cast<int>(wide);
    }
    // Whole numbers are accepted here as well, so {"f":2} reads as 2.0.
    if (tag == "f" && value.is_number()) return value.get<float>();
    if (tag == "s" && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

PageStoragePrefs::PageStoragePrefs(std::string recordName) : _record(std::move(recordName)) {
    char* text = nullptr;
    const int found = loopline_storage_read(_record.c_str(), &text);
    if (found < 0) {
        Fail(kUnavailable);
        return;
    }
    if (found > 0) {
        // The buffer was malloc'd on the JavaScript side and is ours to free; the copy outlives it
        // because the damaged branch still needs the text.
        const std::string stored(text);
        std::free(text);
        if (auto values = Decode(stored)) {
            _values = std::move(*values);
        } else {
            Debug::LogWarning("Saved game damaged; kept aside and starting afresh");
            // Must happen before any Commit, which would write the fresh values over the same key.
            loopline_storage_set_aside(_record.c_str(), stored.c_str());
        }
    }
    loopline_storage_ask_persistent();
}

std::optional<PrefValue> PageStoragePrefs::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

// Memory changes first, so the new value can be read back even when the write fails.
void PageStoragePrefs::Set(const std::string& key, const PrefValue& value) {
    _values[key] = value;
    Commit();
}

void PageStoragePrefs::Delete(const std::string& key) {
    // Deleting an unknown key costs no write.
    if (_values.erase(key)) Commit();
}

void PageStoragePrefs::DeleteAll() {
    _values.clear();
    Commit();
}

std::vector<std::string> PageStoragePrefs::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

void PageStoragePrefs::EndBatch() {
    // Cleared before Commit, which would otherwise only mark the change pending again.
    _batching = false;
    if (_pending) Commit();
}

void PageStoragePrefs::Commit() {
    if (_batching) {
        _pending = true;
        return;
    }
    // A failed write is not retried on its own, but nothing is lost from memory: each Commit sends
    // the whole map, so the next one that succeeds carries the earlier changes too.
    _pending = false;
    if (loopline_storage_write(_record.c_str(), Encode(_values).c_str())) return;
    Fail(loopline_storage_usable() ? kFull : kUnavailable);
}

void PageStoragePrefs::Fail(const std::string& why) {
    // The first reason stays for the life of the object, even if a later write succeeds, which
    // also limits the notice to one.
    if (!_trouble.empty()) return;
    _trouble = why;
    loopline_storage_notice(why.c_str());
}

std::string PageStoragePrefs::Encode(const std::map<std::string, PrefValue>& values) {
    nlohmann::json record = nlohmann::json::object();
    for (const auto& [key, value] : values) record[key] = Tagged(value);
    return nlohmann::json{{"version", 1}, {"values", record}}.dump();
}

std::optional<std::map<std::string, PrefValue>> PageStoragePrefs::Decode(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("values") ||
        !record["values"].is_object())
        return std::nullopt;
    std::map<std::string, PrefValue> values;
    // An entry that Untagged refuses is skipped without failing the rest; it then disappears from
    // the stored record at the next Commit.
    for (const auto& [key, tagged] : record["values"].items())
        if (auto value = Untagged(tagged)) values[key] = std::move(*value);
    return values;
}

}  // namespace engine
