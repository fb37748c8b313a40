// The native preference store: a SQLite database in WAL mode, every write durable when it returns.
#pragma once

#include "platform/prefs.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

class SqlitePrefs : public PrefsBackend {
public:
    // Opens or creates the store at `file`, creating its folder. A damaged file, or one that is not a
    // database, is moved aside with a warning and the store starts empty. Throws StorageError when the
    // store cannot be opened or created there at all.
    explicit SqlitePrefs(const std::filesystem::path& file);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void Save() override;  // asks the background thread for a checkpoint; does not wait

    const std::filesystem::path& file() const;
    // Where a damaged file found at open was moved to.
    const std::optional<std::filesystem::path>& movedAside() const;
    long long checkpointCount() const;  // checkpoints the background thread has finished
    int walPages() const;               // pages in the write-ahead log after the last write

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
