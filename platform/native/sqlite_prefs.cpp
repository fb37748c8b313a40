// SQLite preference store: cached reads, one transaction per write or batch, checkpoints off the main thread.
#include "platform/native/sqlite_prefs.h"

#include "platform/debug_log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace engine {
namespace fs = std::filesystem;

namespace {

long long KillAfterCommits() {
    const char* text = std::getenv("LOOPLINE_KILL_AFTER_COMMITS");
    return text ? std::atoll(text) : 0;
}

// Every this many new WAL pages the background thread folds the log back into the file.
constexpr int kCheckpointPages = 256;
// The log restarts only when a write begins after a checkpoint caught up, and at a high write rate the
// background pass rarely catches up. Past this length (4 MiB) the main thread folds the whole log itself,
// and empties it: a short stall now and then rather than a log that grows without end.
constexpr int kMaxWalPages = 1024;
// While writes fail (a full disk), they are tried again at most this often.
constexpr auto kRetryInterval = std::chrono::seconds(1);

// SQLite's own busy timeout sleeps in steps of up to 25 ms; the checkpointer holds its locks for
// microseconds, so the main thread polls finely instead and a contended write costs what the lock costs.
int FineBusyWait(void*, int attempt) {
    constexpr int kMaxAttempts = 50000;  // about a second at 20 µs a try
    if (attempt >= kMaxAttempts) return 0;
    if (attempt < 64)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    return 1;
}

// Why an open failed: the file itself is bad (move it aside) or the place is unusable (give up).
struct OpenFailure {
    bool damaged;
    std::string reason;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA;
}

std::string Message(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text.empty() ? sqlite3_errstr(code) : text;
}

std::string TimestampSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// A path as the path part of a file: URI: '?', '#' and '%' would end it or start an escape.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Finalize(); }
    void Finalize() {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }
    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr);
    }
    sqlite3_stmt* get() const { return _stmt; }
    // Runs to completion and leaves the statement ready for the next use, holding no lock.
    int Run() {
        int rc = sqlite3_step(_stmt);
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        return rc;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

struct SqlitePrefs::Impl {
    fs::path file;
    bool readOnly = false;
    bool atExit = false;  // commits wait for Save() or close
    std::optional<fs::path> movedAside;
    sqlite3* db = nullptr;
    sqlite3* checkpointDb = nullptr;
    Statement upsert, remove, removeAll, begin, commit, rollback;
    // Hashed: the game reads some keys several times a frame, and many share long prefixes.
    std::unordered_map<std::string, PrefValue> cache;
    int lockFd = -1;
    // The crash test's way to die right after a given commit, where a torn action would show.
    long long killAfterCommits = KillAfterCommits();
    long long commits = 0;

    // Keys changed in memory and not yet committed (absent from the cache: deleted).
    std::set<std::string> dirty;
    bool clearAll = false;  // DeleteAll not yet committed
    bool batching = false;
    // Set while writes fail; the cache keeps playing and the pending keys wait for room.
    std::string trouble;
    std::chrono::steady_clock::time_point nextRetry;

    std::thread checkpointer;
    std::mutex mutex;
    std::condition_variable wake;
    bool checkpointWanted = false;
    bool stopping = false;
    std::atomic<long long> checkpoints{0};
    std::atomic<int> walPages{0};  // log length after the last write
    std::atomic<bool> mainFolding{false};
    bool foldDue = false;    // main thread only
    int pagesAtRequest = 0;  // main thread only

    ~Impl() {
        if (db && !readOnly) Flush(true);
        if (!dirty.empty() || clearAll)
            Debug::LogError("preference store " + file.string() + ": closed with " +
                            std::to_string(dirty.size()) + " unsaved value(s): " + trouble);
        Close();
        if (lockFd >= 0) close(lockFd);
    }

    void Close() {
        if (checkpointer.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_one();
            checkpointer.join();
        }
        sqlite3_close(checkpointDb);
        checkpointDb = nullptr;
        CloseMain();
    }

    void CloseMain() {
        if (!db) return;
        sqlite3_wal_hook(db, nullptr, nullptr);
        upsert.Finalize();
        remove.Finalize();
        removeAll.Finalize();
        begin.Finalize();
        commit.Finalize();
        rollback.Finalize();
        // Closing the last connection folds the WAL back into the file and removes it.
        sqlite3_close(db);
        db = nullptr;
    }

    void RequestCheckpoint() {
        {
            std::lock_guard lock(mutex);
            checkpointWanted = true;
        }
        wake.notify_one();
    }

    static int OnWalCommit(void* self, sqlite3*, const char*, int pages) {
        Impl& impl = *static_cast<Impl*>(self);
        impl.walPages.store(pages);
        if (pages < impl.pagesAtRequest) impl.pagesAtRequest = 0;  // the log restarted
        if (pages >= kMaxWalPages) {
            // Not here: inside the hook the connection still reads the log, so a fold could never finish.
            impl.foldDue = true;
        } else if (pages - impl.pagesAtRequest >= kCheckpointPages) {
            impl.pagesAtRequest = pages;
            impl.RequestCheckpoint();
        }
        return SQLITE_OK;
    }

    // Folds the whole log and empties it, once the write that made it too long is done. Only one fold runs
    // at a time, and a fold meeting another gives up at once; so the background thread is asked to stand
    // aside and the pass it may be in the middle of is waited for (a bounded stall, now and then).
    void FoldIfDue() {
        if (!foldDue) return;
        foldDue = false;
        mainFolding.store(true);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
                   SQLITE_BUSY &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        mainFolding.store(false);
        pagesAtRequest = 0;
    }

    void CheckpointLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || checkpointWanted; });
            if (stopping) return;
            checkpointWanted = false;
            lock.unlock();
            // The main thread is folding the whole log: stay out of its way rather than starve it.
            while (mainFolding.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Passive: never waits for the main connection, so a write never waits for it either.
            int logFrames = 0, foldedFrames = 0;
            int rc = sqlite3_wal_checkpoint_v2(checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                               &foldedFrames);
            checkpoints.fetch_add(1);
            lock.lock();
            // Writes that landed during the pass keep the log from restarting; chase them at once, so a burst
            // of writes still lets the log restart instead of leaving the fold to the main thread.
            // A pass that met the writer's lock (busy) is simply tried again a moment later.
            // Frames written after the pass began are not in its count, so the log length is checked too:
            // otherwise one write landing mid-pass kept the log from restarting until the next request.
            const bool unfolded = rc == SQLITE_OK && foldedFrames < logFrames;
            const bool grown = rc == SQLITE_OK && walPages.load() > logFrames;
            if (unfolded || grown || rc == SQLITE_BUSY) {
                lock.unlock();
                if (unfolded)
                    std::this_thread::yield();
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                lock.lock();
                checkpointWanted = true;
            }
        }
    }

    std::optional<OpenFailure> Exec(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc == SQLITE_OK) return std::nullopt;
        std::string reason = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return OpenFailure{IsDamage(rc), reason};
    }

    // Reads one text result of a pragma, e.g. the journal mode or the integrity verdict.
    std::optional<OpenFailure> Pragma(const char* sql, std::string& result) {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            return std::nullopt;
        }
        if (rc == SQLITE_DONE) return std::nullopt;
        return OpenFailure{IsDamage(rc), Message(db, rc)};
    }

    std::optional<OpenFailure> TryOpenReadOnly() {
        // Without a log beside it no game has the store open, and the file alone is the whole store: read
        // it as immutable, which creates no log or index files. With a log, read through it as usual (it
        // is there already; nothing new is left behind).
        std::error_code ec;
        const bool quiet = !fs::exists(file.string() + "-wal", ec);
        std::string uri =
            "file:" + UriPath(fs::absolute(file).string()) + (quiet ? "?immutable=1" : "?mode=ro");
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), Message(db, rc)};
        sqlite3_busy_timeout(db, 1000);
        if (auto f = Distrust()) return f;
        std::string result;
        if (auto f = Pragma("PRAGMA quick_check", result)) return f;
        if (result != "ok") return OpenFailure{true, "integrity check failed: " + result};
        if (auto f = CheckSchema()) return f;
        return Load();
    }

    std::optional<OpenFailure> TryOpen() {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), Message(db, rc)};
        // A file the process may not write opens quietly read-only; every later write would be lost.
        if (sqlite3_db_readonly(db, "main") == 1)
            return OpenFailure{false, "the file is read-only, so nothing could be saved"};
        sqlite3_busy_handler(db, &FineBusyWait, nullptr);
        if (auto f = Distrust()) return f;
        std::string result;
        if (auto f = CheckSchema()) return f;
        if (auto f = Pragma("PRAGMA journal_mode=WAL", result)) return f;
        if (result != "wal") return OpenFailure{false, "the store cannot use a write-ahead log here"};
        // A restarted log keeps its size on disk: cutting it back is a truncate on the writing thread,
        // which cost a few milliseconds per restart. The log is removed when the store closes.
        // NORMAL: a commit survives a crash of the game at once, but a power cut may lose the last
        // commits (never part of one); FULL would cost ten times as much per commit.
        if (auto f = Exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                          "PRAGMA journal_size_limit=-1;"))
            return f;
        if (auto f = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "type INTEGER NOT NULL, value) WITHOUT ROWID"))
            return f;
        if (auto f = Pragma("PRAGMA quick_check", result)) return f;
        if (result != "ok") return OpenFailure{true, "integrity check failed: " + result};
        if (auto f = Load()) return f;
        if (upsert.Prepare(db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) "
                           "DO UPDATE SET type = excluded.type, value = excluded.value") != SQLITE_OK ||
            remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") != SQLITE_OK ||
            removeAll.Prepare(db, "DELETE FROM prefs") != SQLITE_OK ||
            begin.Prepare(db, "BEGIN IMMEDIATE") != SQLITE_OK || commit.Prepare(db, "COMMIT") != SQLITE_OK ||
            rollback.Prepare(db, "ROLLBACK") != SQLITE_OK)
            return OpenFailure{true, Message(db, sqlite3_errcode(db))};
        return std::nullopt;
    }

    // The file may come from anywhere (a damaged disk, a hand edit, a copy from someone else): nothing in
    // it may run code of its own or write around SQLite's checks.
    std::optional<OpenFailure> Distrust() {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return Exec("PRAGMA cell_size_check=ON");
    }

    // A store of the game holds tables only. A view or trigger in it belongs to some other program or a
    // hostile file, and reading or writing through it could run without end (a recursive view).
    std::optional<OpenFailure> CheckSchema() {
        std::string result;
        if (auto f =
                Pragma("SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index')", result))
            return f;
        if (result != "0")
            return OpenFailure{true, "it holds views or triggers, which no store of the game has"};
        return std::nullopt;
    }

    std::optional<OpenFailure> Load() {
        Statement stmt;
        int rc = stmt.Prepare(db, "SELECT key, type, value FROM prefs");
        // A table of ours without our columns: some other database sits at this path.
        if (rc != SQLITE_OK) return OpenFailure{true, Message(db, rc)};
        int skipped = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = stmt.get();
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            int stored = sqlite3_column_type(s, 2);
            switch (sqlite3_column_int(s, 1)) {
                case static_cast<int>(PrefType::Int): {
                    sqlite3_int64 v = sqlite3_column_int64(s, 2);
                    if (stored == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                        v <= std::numeric_limits<int>::max())
                        cache[key] = static_cast<int>(v);
                    else
                        ++skipped;
                    break;
                }
                case static_cast<int>(PrefType::Float):
                    // SQLite keeps NaN as NULL.
                    if (stored == SQLITE_NULL)
                        cache[key] = std::numeric_limits<float>::quiet_NaN();
                    else if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
                        cache[key] = static_cast<float>(sqlite3_column_double(s, 2));
                    else
                        ++skipped;
                    break;
                case static_cast<int>(PrefType::String):
                    if (stored == SQLITE_TEXT)
                        cache[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                                 static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                    else
                        ++skipped;
                    break;
                default:
                    ++skipped;
            }
        }
        if (rc != SQLITE_DONE) return OpenFailure{IsDamage(rc), Message(db, rc)};
        // Unreadable rows stay in the file untouched; the game reads their defaults until they are rewritten.
        if (skipped > 0)
            Debug::LogWarning("preference store " + file.string() + ": ignored " + std::to_string(skipped) +
                              " unreadable value(s)");
        return std::nullopt;
    }

    void MoveAside(const std::string& reason) {
        CloseMain();
        cache.clear();
        fs::path base = file;
        base += ".damaged-" + TimestampSuffix();
        fs::path aside = base;
        std::error_code ec;
        for (int n = 2; fs::exists(aside, ec); ++n) aside = fs::path(base.string() + "-" + std::to_string(n));
        fs::rename(file, aside, ec);
        if (ec)
            throw StorageError("the preference store " + file.string() + " is damaged (" + reason +
                               ") and could not be moved aside: " + ec.message());
        // The journal files belong to the damaged file; they go with it rather than into the new store.
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path journal = file.string() + suffix;
            if (fs::exists(journal, ec)) fs::rename(journal, aside.string() + suffix, ec);
        }
        movedAside = aside;
        Debug::LogWarning("preference store " + file.string() + " is damaged (" + reason + "); moved it to " +
                          aside.string() + " and starting from defaults");
    }

    // Only a regular file (or a link to one) can hold a store; a device or a folder would be clobbered.
    void RefuseNonFile() {
        std::error_code ec;
        fs::file_status status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            throw StorageError("the preference store " + file.string() + " is not a regular file" +
                               (fs::is_directory(status) ? " but a folder" : ""));
    }

    void OpenReadOnly() {
        RefuseNonFile();
        std::error_code ec;
        if (!fs::exists(file, ec)) throw StorageError("there is no preference store at " + file.string());
        if (auto failure = TryOpenReadOnly()) {
            std::string reason = failure->reason;
            CloseMain();
            throw StorageError("cannot read the preference store at " + file.string() + ": " + reason);
        }
    }

    // One game per store: a second one would interleave its writes with ours. The lock lives beside the
    // store so it survives the store being moved aside, and the kernel drops it when the process ends.
    void Lock() {
        fs::path lockFile = file;
        lockFile += ".lock";
        lockFd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            throw StorageError("cannot use the preference store at " + file.string() + ": cannot create " +
                               lockFile.string() + ": " + std::strerror(errno));
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(lockFd);
            lockFd = -1;
            if (error == EWOULDBLOCK)
                throw StorageError("the preference store " + file.string() +
                                   " is in use by another Loopline; close that one first");
            throw StorageError("cannot lock the preference store " + file.string() + ": " +
                               std::strerror(error));
        }
    }

    void Open() {
        RefuseNonFile();
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        if (ec)
            throw StorageError("cannot create the folder " + file.parent_path().string() +
                               " for the preference store: " + ec.message());
        // The log and its index live beside the store, so a folder the game cannot write saves nothing.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (access(folder.c_str(), W_OK) != 0)
            throw StorageError("cannot use the preference store at " + file.string() + ": its folder " +
                               folder.string() + " is read-only, so nothing could be saved");
        Lock();
        auto failure = TryOpen();
        if (failure && failure->damaged) {
            MoveAside(failure->reason);
            failure = TryOpen();
        }
        if (failure) {
            std::string reason = failure->reason;
            CloseMain();
            throw StorageError("cannot open the preference store at " + file.string() + ": " + reason);
        }
        if (sqlite3_open_v2(file.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::string reason = Message(checkpointDb, sqlite3_errcode(checkpointDb));
            Close();
            throw StorageError("cannot open the preference store at " + file.string() + ": " + reason);
        }
        sqlite3_busy_timeout(checkpointDb, 1000);
        // A fresh connection reads the file only at its first statement; until then a checkpoint
        // through it silently does nothing.
        if (sqlite3_exec(checkpointDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string reason = Message(checkpointDb, sqlite3_errcode(checkpointDb));
            Close();
            throw StorageError("cannot open the preference store at " + file.string() + ": " + reason);
        }
        sqlite3_wal_hook(db, &Impl::OnWalCommit, this);
        checkpointer = std::thread([this] { CheckpointLoop(); });
    }

    int WriteKey(const std::string& key) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return remove.Run();
        }
        const PrefValue& value = it->second;
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(value)));
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(s, 3, *i);
        else if (const float* f = std::get_if<float>(&value))
            sqlite3_bind_double(s, 3, *f);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return upsert.Run();
    }

    // Every pending change in one transaction: all of it lands or none does.
    int WritePending() {
        int rc = begin.Run();
        if (rc != SQLITE_DONE) return rc;
        if (clearAll) rc = removeAll.Run();
        for (auto it = dirty.begin(); rc == SQLITE_DONE && it != dirty.end(); ++it) rc = WriteKey(*it);
        if (rc == SQLITE_DONE) rc = commit.Run();
        if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db)) rollback.Run();
        if (rc == SQLITE_DONE && ++commits == killAfterCommits) raise(SIGKILL);
        return rc;
    }

    std::string TroubleFor(int rc) const {
        const int error = sqlite3_system_errno(db);
        if ((rc & 0xff) == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT)
            return "Progress is not being saved: the disk is full. Free some space; the game keeps your "
                   "progress meanwhile and saves it as soon as it can.";
        return "Progress is not being saved: the save file cannot be written (" + Message(db, rc) +
               "). The game keeps your progress while it runs.";
    }

    // Commits what is pending, unless a batch is open. After a failure the log is folded (a restarted log
    // needs no new space) and the write tried once more; if that fails too the game plays on from memory,
    // says so once, and tries again on later writes.
    void Flush(bool force = false) {
        if ((atExit && !force) || batching || (dirty.empty() && !clearAll)) return;
        const auto now = std::chrono::steady_clock::now();
        if (!trouble.empty() && !force && now < nextRetry) return;
        int rc = WritePending();
        if (rc != SQLITE_DONE) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            rc = WritePending();
        }
        if (rc == SQLITE_DONE) {
            dirty.clear();
            clearAll = false;
            FoldIfDue();
            if (!trouble.empty()) {
                trouble.clear();
                Debug::Log("preference store " + file.string() + ": saving again; nothing was lost");
            }
            return;
        }
        nextRetry = now + kRetryInterval;
        if (trouble.empty()) {
            trouble = TroubleFor(rc);
            Debug::LogError("preference store " + file.string() + ": cannot save (" + Message(db, rc) +
                            "); playing on from memory and trying again");
        }
    }

    void Changed(const std::string& key) {
        if (readOnly) {
            Debug::LogError("preference store " + file.string() + " is open read-only; \"" + key +
                            "\" is not saved");
            return;
        }
        dirty.insert(key);
        Flush();
    }
};

SqlitePrefs::SqlitePrefs(const fs::path& file, StoreAccess access) : _impl(std::make_unique<Impl>()) {
    _impl->file = file;
    _impl->readOnly = access == StoreAccess::ReadOnly;
    _impl->atExit = access == StoreAccess::AtExit;
    if (_impl->readOnly)
        _impl->OpenReadOnly();
    else
        _impl->Open();
}

SqlitePrefs::~SqlitePrefs() = default;

std::optional<PrefValue> SqlitePrefs::Get(const std::string& key) const {
    auto it = _impl->cache.find(key);
    if (it == _impl->cache.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefs::Set(const std::string& key, const PrefValue& value) {
    // The cache takes the value even when the disk refuses it, so this run plays on consistently.
    _impl->cache[key] = value;
    _impl->Changed(key);
}

void SqlitePrefs::Delete(const std::string& key) {
    _impl->cache.erase(key);
    _impl->Changed(key);
}

void SqlitePrefs::DeleteAll() {
    _impl->cache.clear();
    if (_impl->readOnly) return _impl->Changed("every key");
    _impl->dirty.clear();
    _impl->clearAll = true;
    _impl->Flush();
}

void SqlitePrefs::BeginBatch() {
    _impl->batching = true;
}

void SqlitePrefs::EndBatch() {
    _impl->batching = false;
    if (!_impl->readOnly) _impl->Flush();
}

std::string SqlitePrefs::Trouble() const {
    return _impl->trouble;
}

std::vector<std::string> SqlitePrefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_impl->cache.size());
    for (auto& [key, value] : _impl->cache) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void SqlitePrefs::Save() {
    if (_impl->readOnly) return;
    _impl->Flush(true);
    _impl->RequestCheckpoint();
}

const fs::path& SqlitePrefs::file() const {
    return _impl->file;
}
const std::optional<fs::path>& SqlitePrefs::movedAside() const {
    return _impl->movedAside;
}
int SqlitePrefs::walPages() const {
    return _impl->walPages.load();
}

long long SqlitePrefs::checkpointCount() const {
    return _impl->checkpoints.load();
}

}  // namespace engine
