// The preference store front and the in-memory backend.
#include "platform/prefs.h"

#include "platform/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Preference calls all go through one process-wide backend held in this slot, which starts as an
// in-memory store on first use and can be swapped at run time. Typed reads fetch a variant from
// the backend and fall back to the caller's default when the key is missing or holds another type,
// while writes, deletes and saves are passed straight on. A shared depth counter lets nested
// batches act as one, and a swap consults it to carry an open batch over to the new backend.
std::unique_ptr<PrefsBackend>& Slot() {
    static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
    return backend;
}

int& BatchDepth() {
    static int depth = 0;
    return depth;
}

// No conversion between types takes place: a key stored as int 3 reads as absent through
// Typed<float>, so GetFloat returns its default even though HasKey is true.
template <class T>
std::optional<T> Typed(const std::string& key) {
    auto value = Slot()->Get(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return std::nullopt;
}

}  // namespace

// The cast depends on PrefType's enumerators having the same order as the alternatives of
// PrefValue; reordering either one alone mislabels values.
PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

const char* TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        default:
            return "string";
    }
}

std::string ToText(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        return ShortestText(*f);
    }
    return std::get<std::string>(value);
}

nlohmann::json ToJson(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) {
        // The null keeps the key visible in a dump although its number cannot be written.
        if (!std::isfinite(*f)) return nullptr;  // JSON has no NaN or infinity
        // Through the float's shortest text, so the double the JSON holds prints as the float did.
        return std::strtod(ToText(value).c_str(), nullptr);
    }
    return std::get<std::string>(value);
}

std::optional<PrefValue> MemoryPrefs::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefs::Set(const std::string& key, const PrefValue& value) {
    _values[key] = value;
}
void MemoryPrefs::Delete(const std::string& key) {
    _values.erase(key);
}
void MemoryPrefs::DeleteAll() {
    _values.clear();
}

std::vector<std::string> MemoryPrefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Typed<int>(key).value_or(defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Slot()->Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Typed<float>(key).value_or(defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Slot()->Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Typed<std::string>(key).value_or(defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Slot()->Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Slot()->Get(key).has_value();
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Slot()->Delete(key);
}
void PlayerPrefs::DeleteAll() {
    Slot()->DeleteAll();
}
void PlayerPrefs::Save() {
    Slot()->Save();
}

std::optional<PrefValue> PlayerPrefs::Get(const std::string& key) {
    return Slot()->Get(key);
}
std::vector<std::string> PlayerPrefs::Keys() {
    return Slot()->Keys();
}

nlohmann::json PlayerPrefs::Dump() {
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& key : Slot()->Keys())
        if (auto value = Slot()->Get(key)) out[key] = ToJson(*value);
    return out;
}

void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
    // Passing null therefore resets to an empty in-memory store, so the slot can always be
    // dereferenced afterwards.
    if (!backend) backend = std::make_unique<MemoryPrefs>();
    // The old backend closes only after the new one is in place, so nothing reads a dangling store.
    // A batch open across the swap commits what it holds in the old store and goes on in the new one.
    if (BatchDepth() > 0) Slot()->EndBatch();
    std::unique_ptr<PrefsBackend> old = std::move(Slot());
    Slot() = std::move(backend);
    old.reset();
    // The depth is untouched by the swap, so the outermost PrefsBatch still calls EndBatch later,
    // on the new backend; this supplies the matching BeginBatch.
    if (BatchDepth() > 0) Slot()->BeginBatch();
}

PrefsBackend& PlayerPrefs::Backend() {
    return *Slot();
}

std::string PlayerPrefs::Trouble() {
    return Slot()->Trouble();
}

PrefsBatch::PrefsBatch() {
    // The old depth is tested, so only the step from 0 to 1 reaches the backend; a nested batch
    // going from 1 to 2 just counts.
    if (BatchDepth()++ == 0) Slot()->BeginBatch();
}

PrefsBatch::~PrefsBatch() {
    // The new depth is tested, so an inner batch ending (2 to 1) commits nothing and the outermost
    // one (1 to 0) ends the batch.
    if (--BatchDepth() == 0) Slot()->EndBatch();
}

bool PrefsBatch::Open() {
    return BatchDepth() > 0;
}

}  // namespace engine
