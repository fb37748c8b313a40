// The key-value preference store: typed ints, floats and strings under text keys, over a swappable backend.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The store could not be opened or created where it was asked to live (unwritable folder and the like).
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PrefType { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int, float, std::string>;

PrefType TypeOf(const PrefValue& value);
const char* TypeName(PrefType type);
// Floats as their shortest round-tripping decimal text, so 0.1f reads "0.1".
std::string ToText(const PrefValue& value);
nlohmann::json ToJson(const PrefValue& value);

// Where the values live. Reads and writes happen on the main thread.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const PrefValue& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() const = 0;  // sorted
    // Every write is already committed; this only tidies up (e.g. folds a journal back into the file).
    virtual void Save() {}
    // Writes between the two calls are committed together, all or none of them, when the batch ends.
    // Never nested here: PrefsBatch counts the nesting and calls these for the outermost scope only.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Empty while every write reaches storage; otherwise one sentence for the player saying what is wrong.
    virtual std::string Trouble() const { return {}; }
};

// Values in memory only: the default store, and the one unit tests use.
class MemoryPrefs : public PrefsBackend {
public:
    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

private:
    std::map<std::string, PrefValue> _values;
};

// The game's face of the store. A read of an absent key, or of a key stored with another type, gives the
// default.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    static std::optional<PrefValue> Get(const std::string& key);
    static std::vector<std::string> Keys();
    static nlohmann::json Dump();  // {key: value} of everything stored

    // Replaces the store (nullptr puts a fresh in-memory one back); the old backend is closed.
    static void SetBackend(std::unique_ptr<PrefsBackend> backend);
    static PrefsBackend& Backend();
    static std::string Trouble();  // the backend's, empty when saving works
};

// One player action's writes as one commit: a restart after a crash sees all of them or none. Scopes nest;
// inner ones join the outermost, which commits when it ends. Main thread only, like every write.
class PrefsBatch {
public:
    PrefsBatch();
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    static bool Open();  // true inside any batch
};

}  // namespace engine
