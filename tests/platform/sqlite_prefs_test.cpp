// The SQLite preference store: persistence, durability without a clean close, damaged files, bad folders.
#include "platform/native/sqlite_prefs.h"

#include "platform/debug_log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using engine::PrefValue;
using engine::SqlitePrefs;

namespace {

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "loopline-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "loopline.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir, file;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopenWithTheirTypes) {
    const std::string withNul("a\0b", 3);
    {
        SqlitePrefs store(file);
        store.Set("int", std::numeric_limits<int>::min());
        store.Set("max", std::numeric_limits<int>::max());
        store.Set("money", 0.1f);
        store.Set("big", std::numeric_limits<float>::max());
        store.Set("nan", std::numeric_limits<float>::quiet_NaN());
        store.Set("text", std::string("Grüße, 列車"));
        store.Set("nul", withNul);
        store.Set("gone", 1);
        store.Set("int", std::numeric_limits<int>::min());  // an overwrite is one row, not two
        store.Delete("gone");
    }
    SqlitePrefs store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"big", "int", "max", "money", "nan", "nul", "text"}));
    EXPECT_EQ(store.Get("int"), PrefValue(std::numeric_limits<int>::min()));
    EXPECT_EQ(store.Get("max"), PrefValue(std::numeric_limits<int>::max()));
    EXPECT_EQ(store.Get("money"), PrefValue(0.1f));
    EXPECT_EQ(store.Get("big"), PrefValue(std::numeric_limits<float>::max()));
    ASSERT_TRUE(store.Get("nan") && std::holds_alternative<float>(*store.Get("nan")));
    EXPECT_TRUE(std::isnan(std::get<float>(*store.Get("nan"))));
    EXPECT_EQ(store.Get("text"), PrefValue(std::string("Grüße, 列車")));
    EXPECT_EQ(store.Get("nul"), PrefValue(withNul));
    EXPECT_FALSE(store.Get("gone"));
    EXPECT_FALSE(store.movedAside());
}

TEST_F(SqlitePrefsTest, DeleteAllPersists) {
    {
        SqlitePrefs store(file);
        store.Set("a", 1);
        store.DeleteAll();
        store.Set("b", 2);
    }
    SqlitePrefs store(file);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
}

// A process that dies without closing the store still leaves every returned write on disk.
TEST_F(SqlitePrefsTest, WriteIsDurableWhenTheGameDiesRightAfter) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs* store = new SqlitePrefs(file);  // never closed
        store->Set("PlayerMoney", 125.5f);
        store->Set("CurrentLevel", 4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SqlitePrefs store(file);
    EXPECT_EQ(store.Get("PlayerMoney"), PrefValue(125.5f));
    EXPECT_EQ(store.Get("CurrentLevel"), PrefValue(4));
}

// A batch is one commit: a process that dies inside it leaves the store as it was before the batch.
TEST_F(SqlitePrefsTest, BatchLandsWholeOrNotAtAllWhenTheGameDies) {
    for (bool diesInside : {true, false}) {
        SCOPED_TRACE(diesInside ? "dies inside the batch" : "dies after it");
        fs::remove(file);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePrefs* store = new SqlitePrefs(file);  // never closed
            store->Set("PlayerMoney", 10.0f);
            store->BeginBatch();
            store->Set("PlayerMoney", 4.0f);
            for (int i = 0; i < 7; ++i) store->Set("lv" + std::to_string(i) + "currentCart", i + 1);
            if (!diesInside) store->EndBatch();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        SqlitePrefs store(file);
        EXPECT_EQ(store.Get("PlayerMoney"), PrefValue(diesInside ? 10.0f : 4.0f));
        EXPECT_EQ(store.Keys().size(), diesInside ? 1u : 8u);
    }
}

// A simulation's store commits only when asked to save and at close; until then the file keeps what the
// run opened, while the run itself reads its own writes.
TEST_F(SqlitePrefsTest, AtExitStoreCommitsAtSaveAndCloseOnly) {
    {
        SqlitePrefs seed(file);
        seed.Set("old", 1);
        seed.Set("CurrentLevel", 1);
    }
    auto Stored = [&] { return SqlitePrefs(file, engine::StoreAccess::ReadOnly).Keys(); };
    {
        SqlitePrefs store(file, engine::StoreAccess::AtExit);
        store.Set("CurrentLevel", 2);
        store.BeginBatch();
        store.Set("PlayerMoney", 4.0f);
        store.EndBatch();
        store.Delete("old");
        EXPECT_EQ(store.Get("CurrentLevel"), PrefValue(2));
        EXPECT_EQ(store.Get("old"), std::nullopt);
        EXPECT_EQ(Stored(), (std::vector<std::string>{"CurrentLevel", "old"}));
        EXPECT_EQ(SqlitePrefs(file, engine::StoreAccess::ReadOnly).Get("CurrentLevel"), PrefValue(1));

        store.Save();
        EXPECT_EQ(Stored(), (std::vector<std::string>{"CurrentLevel", "PlayerMoney"}));
        store.DeleteAll();
        store.Set("after", std::string("x"));
        EXPECT_EQ(Stored(), (std::vector<std::string>{"CurrentLevel", "PlayerMoney"}));
    }
    EXPECT_EQ(Stored(), std::vector<std::string>{"after"});
}

// A power cut can leave the log cut anywhere. Whatever survives, each batch is there whole or not at all,
// and what survives is a prefix of what was committed.
TEST_F(SqlitePrefsTest, LogCutAnywhereKeepsWholeBatches) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs* store = new SqlitePrefs(file);  // never closed: the log is left as the cut finds it
        for (int i = 1; i <= 40; ++i) {
            store->BeginBatch();
            for (const char* key : {"money", "carts", "price"}) store->Set(key, i);
            store->EndBatch();
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string database = ReadAll(file), log = ReadAll(file.string() + "-wal");
    ASSERT_GT(log.size(), 40u * 4096) << "the writes went past the log";
    const fs::path copy = dir / "cut" / "loopline.db";
    int last = 0;
    for (size_t cut = 0; cut <= log.size(); cut += 1777) {
        SCOPED_TRACE("log cut at " + std::to_string(cut) + " bytes");
        fs::remove_all(copy.parent_path());
        fs::create_directory(copy.parent_path());
        std::ofstream(copy, std::ios::binary) << database;
        std::ofstream(copy.string() + "-wal", std::ios::binary) << log.substr(0, cut);
        // As the game restarts: a log cut before the table was made is a fresh store.
        SqlitePrefs store(copy);
        const auto money = store.Get("money");
        const int batch = money ? std::get<int>(*money) : 0;
        EXPECT_EQ(store.Get("carts").value_or(0), PrefValue(batch));
        EXPECT_EQ(store.Get("price").value_or(0), PrefValue(batch));
        EXPECT_GE(batch, last);
        last = batch;
    }
    EXPECT_GT(last, 0);
}

TEST_F(SqlitePrefsTest, SecondWriterIsRefusedWhileReadersStillRead) {
    auto first = std::make_unique<SqlitePrefs>(file);
    first->Set("CurrentLevel", 3);
    try {
        SqlitePrefs second(file);
        ADD_FAILURE() << "two writers on one store";
    } catch (const engine::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("in use by another Loopline"), std::string::npos)
            << error.what();
    }
    SqlitePrefs reader(file, engine::StoreAccess::ReadOnly);
    EXPECT_EQ(reader.Get("CurrentLevel"), PrefValue(3));
    first.reset();
    SqlitePrefs next(file);
    EXPECT_EQ(next.Get("CurrentLevel"), PrefValue(3));
}

TEST_F(SqlitePrefsTest, ReadOnlyOpenCreatesMovesAndChangesNothing) {
    auto listing = [&] {
        std::vector<std::string> names;
        for (auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        SqlitePrefs store(file);
        store.Set("money", 5.5f);
    }
    std::ofstream(dir / "notes.txt") << "not a store";
    const auto before = listing();
    const std::string stored = ReadAll(file);
    {
        SqlitePrefs reader(file, engine::StoreAccess::ReadOnly);
        EXPECT_EQ(reader.Get("money"), PrefValue(5.5f));
        engine::Debug::StartCapture();
        reader.Set("money", 1.0f);  // refused with an error line, kept in memory only
        EXPECT_EQ(engine::Debug::StopCapture().size(), 1u);
    }
    for (const fs::path& bad : {dir / "notes.txt", dir / "missing.db", dir / "no" / "such" / "x.db"}) {
        SCOPED_TRACE(bad.string());
        EXPECT_THROW(SqlitePrefs(bad, engine::StoreAccess::ReadOnly), engine::StorageError);
    }
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(ReadAll(file), stored);
    EXPECT_EQ(ReadAll(dir / "notes.txt"), "not a store");
}

// The log is folded and restarted even when writes never pause for the background pass to catch up.
TEST_F(SqlitePrefsTest, LogStaysNearItsSizeAtAnyWriteRate) {
    SqlitePrefs store(file);
    for (int i = 0; i < 20000; ++i) store.Set("lv" + std::to_string(i % 7) + "currentCart", i);
    EXPECT_LT(fs::file_size(file.string() + "-wal"), 6u << 20);
    EXPECT_EQ(store.Get("lv5currentCart"), PrefValue(19997));
}

TEST_F(SqlitePrefsTest, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::string content;
    };
    {
        SqlitePrefs store(file);
        for (int i = 0; i < 200; ++i) store.Set("key" + std::to_string(i), std::string(100, 'x'));
    }
    std::string database = ReadAll(file);
    ASSERT_GT(database.size(), 8192u);
    std::string scrambled = database;
    for (size_t i = 4096; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(0xA5);
    fs::remove(file);

    for (const Case& c : {Case{"not a database", std::string("this is not a database at all\n", 30)},
                          Case{"scrambled pages", scrambled}}) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        engine::Debug::StartCapture();
        std::optional<fs::path> aside;
        {
            SqlitePrefs store(file);
            EXPECT_TRUE(store.Keys().empty());
            store.Set("after", 1);
            ASSERT_TRUE(store.movedAside());
            aside = *store.movedAside();
        }
        auto lines = engine::Debug::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_NE(lines[0].message.find("damaged"), std::string::npos) << lines[0].message;
        EXPECT_NE(lines[0].message.find(aside->string()), std::string::npos) << lines[0].message;
        EXPECT_EQ(aside->parent_path(), dir);
        EXPECT_TRUE(aside->filename().string().starts_with("loopline.db.damaged-"));
        EXPECT_EQ(ReadAll(*aside), c.content);  // the player's old file is kept, byte for byte
        SqlitePrefs reopened(file);
        EXPECT_EQ(reopened.Get("after"), PrefValue(1));
        EXPECT_FALSE(reopened.movedAside());
        fs::remove(file);
    }
}

// Files made by some other program or by hand: a recursive view in the table's place used to hang the
// game at start, reading rows without end.
TEST_F(SqlitePrefsTest, ForeignSchemaIsMovedAsideOrRefusedInsteadOfRun) {
    const char* table =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"a recursive view",
         "CREATE VIEW prefs(key, type, value) AS WITH RECURSIVE n(x) AS "
         "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT 'money', 0, x FROM n;"},
        {"a trigger", std::string(table) +
                          "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON prefs BEGIN "
                          "INSERT INTO log VALUES(new.key); END;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        const std::string made = ReadAll(file);
        EXPECT_THROW(SqlitePrefs(file, engine::StoreAccess::ReadOnly), engine::StorageError);
        engine::Debug::StartCapture();
        {
            SqlitePrefs store(file);
            EXPECT_TRUE(store.Keys().empty());
            ASSERT_TRUE(store.movedAside());
            EXPECT_EQ(ReadAll(*store.movedAside()), made);
        }
        const auto lines = engine::Debug::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].message.find("views or triggers"), std::string::npos) << lines[0].message;
    }
}

// A store the game may read but not write would lose every later write; it is refused when opened. The open
// runs in a child that gives up root, which writes through any mode.
TEST_F(SqlitePrefsTest, ReadOnlyFileOrFolderIsRefusedAtStart) {
    {
        SqlitePrefs store(file);
        store.Set("money", 5.5f);
    }
    const struct {
        const char* name;
        fs::perms file, folder;
    } cases[] = {{"read-only file", fs::perms(0444), fs::perms(0755)},
                 {"read-only folder", fs::perms(0644), fs::perms(0555)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(file, c.file);
        fs::permissions(dir, c.folder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            if (geteuid() == 0) {
                for (const fs::path& p : {dir, file, fs::path(file.string() + ".lock")})
                    if (chown(p.c_str(), nobody, nobody) != 0) _exit(10);
                if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(11);
            }
            try {
                SqlitePrefs store(file);
                _exit(12);  // opened: every write would fail later
            } catch (const engine::StorageError& error) {
                const std::string what = error.what();
                _exit(what.find(file.string()) != std::string::npos &&
                              what.find("read-only") != std::string::npos
                          ? 0
                          : 13);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        fs::permissions(dir, fs::perms(0700));
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "12: opened, 13: an error that does not say the store is read-only";
    }
    fs::permissions(file, fs::perms(0644));
    SqlitePrefs reopened(file);
    EXPECT_EQ(reopened.Get("money"), PrefValue(5.5f));
}

TEST_F(SqlitePrefsTest, UnusablePlaceIsAStorageError) {
    std::ofstream(dir / "plain-file") << "x";
    for (const fs::path& bad : {dir / "plain-file" / "loopline.db", dir}) {
        SCOPED_TRACE(bad.string());
        try {
            SqlitePrefs store(bad);
            ADD_FAILURE() << "opened a store at " << bad;
        } catch (const engine::StorageError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.parent_path().string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ReadAll(dir / "plain-file"), "x");
    // A device is never turned into a store, nor given journal files beside it.
    try {
        SqlitePrefs store("/dev/null");
        ADD_FAILURE() << "opened a store on a device";
    } catch (const engine::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists("/dev/null-wal") || fs::exists("/dev/null-journal"));
}

TEST_F(SqlitePrefsTest, LongJournalIsFoldedBackInTheBackground) {
    SqlitePrefs store(file);
    std::string lastOfBlob0;
    int longest = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string value(4000, static_cast<char>('a' + i % 26));
        if (i % 50 == 0) lastOfBlob0 = value;
        store.Set("blob" + std::to_string(i % 50), value);
        longest = std::max(longest, store.walPages());
    }
    ASSERT_GE(longest, 256);  // long enough that the background was asked to fold it
    // Once the background fold has caught up, the next write starts the log over from its first page.
    for (int waited = 0; waited < 500 && store.walPages() > 16; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        store.Set("tick", waited);
    }
    EXPECT_GT(store.checkpointCount(), 0);
    EXPECT_LE(store.walPages(), 16) << store.Trouble();
    EXPECT_EQ(store.Get("blob0"), PrefValue(lastOfBlob0));
}

// A disk with no room left, as a file-size limit on this process: the game plays on from memory, says so
// once, and writes everything as soon as there is room again.
TEST_F(SqlitePrefsTest, FullDiskPlaysOnFromMemoryAndSavesOnceThereIsRoom) {
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
    engine::Debug::StartCapture();
    {
        SqlitePrefs store(file);
        store.Set("seed", 1);
        struct rlimit tight = before;
        tight.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        int i = 0;
        for (; i < 400 && store.Trouble().empty(); ++i)
            store.Set("k" + std::to_string(i), std::string(1000, 'x'));
        EXPECT_NE(store.Trouble().find("disk is full"), std::string::npos) << store.Trouble();
        for (int j = 0; j < 50; ++j) store.Set("more" + std::to_string(j), j);  // refused quietly
        EXPECT_EQ(store.Get("more49"), PrefValue(49));                          // but played from memory

        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next retry is due
        store.Set("after", 2);
        EXPECT_EQ(store.Trouble(), "");
    }
    const auto lines = engine::Debug::StopCapture();
    std::signal(SIGXFSZ, oldSignal);
    int errors = 0;
    for (const auto& line : lines) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);  // one line for the whole outage, not one per refused write
    SqlitePrefs reopened(file);
    EXPECT_EQ(reopened.Get("more49"), PrefValue(49));
    EXPECT_EQ(reopened.Get("after"), PrefValue(2));
    EXPECT_EQ(reopened.Get("seed"), PrefValue(1));
}

}  // namespace
