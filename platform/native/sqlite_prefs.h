// The native preference store: a SQLite database in WAL mode.
//
// What it promises: a write, or a batch of writes, is committed when it returns: a crash or kill of the
// game right after loses nothing, and a restart sees each batch whole or not at all. A power cut or an OS
// crash may lose the last commits before the log reached the disk (synchronous=NORMAL), but never part of
// a batch, so the store still holds a state the player had. When the disk refuses writes (full), the game
// plays on from memory, Trouble() says so, and the pending values are written once there is room again.
#pragma once

#include "platform/prefs.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

// AtExit is ReadWrite for a run whose store is thrown away or read only afterwards (a simulation): writes
// stay in memory and are committed together by Save() and at close, so a crash loses the whole run.
enum class StoreAccess { ReadWrite, ReadOnly, AtExit };

class SqlitePrefs : public PrefsBackend {
public:
    // ReadWrite opens or creates the store at `file`, creating its folder, and holds it against a second
    // process for its life. A damaged file, one that is not a database, or one holding views or triggers
    // is moved aside with a warning and the store starts empty. ReadOnly creates, moves or locks nothing
    // and refuses a missing or damaged store. Throws StorageError when the store cannot be used: not a
    // regular file, a read-only file or folder, in use.
    explicit SqlitePrefs(const std::filesystem::path& file, StoreAccess access = StoreAccess::ReadWrite);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void Save() override;  // writes what is pending now, and asks the background thread for a checkpoint
    void BeginBatch() override;
    void EndBatch() override;
    std::string Trouble() const override;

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
