#include "platform/storage/PreferencesStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/core/Log.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferencesStore;
using storage_test::Logged;
using storage_test::ReadBytes;
using storage_test::TempDir;
using storage_test::WriteBytes;

// Built without operator+, which trips a false -Wrestrict in GCC 12 at -O2.
std::string Key(char kind, size_t i) {
    // Count and character constructor, so Key('i', 2) starts as "i" and ends as "i2". The letter
    // keeps the int, float and string keys of one index apart.
    std::string key(1, kind);
    key += std::to_string(i);
    return key;
}

class PreferencesStoreTest : public ::testing::Test {
  protected:
    // What a fresh open of the file sees, i.e. what has been committed.
    std::unique_ptr<PreferencesStore> OnDisk() const {
        // Opens another connection on each call, so the result reflects the file at that moment
        // and not the pending writes of a store still open in the test.
        return std::make_unique<PreferencesStore>(file);
    }
    fs::path Aside(std::string_view suffix) const {
        // The suffix goes after the full file name: "corrupt" gives prefs.db.corrupt, and
        // "corrupt-wal" gives the journal that belongs to it.
        return fs::path(file.string() + "." + std::string(suffix));
    }

    // Must stay declared before file, whose initializer calls dir.Path(); members are initialized
    // in declaration order.
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
};

TEST_F(PreferencesStoreTest, ReadsOfAnotherTypeConvertOnlyWhenExactElseReturnTheDefault) {
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        bool has;
    };
    const Case cases[] = {
        {"int", 7, 7.f, "def", true},
        {"big int", 16777217, -1.f, "def", true},  // no float holds it
        {"float", -1, 2.5f, "def", true},
        {"whole float", -3, -3.f, "def", true},
        {"huge float", -1, 3e9f, "def", true},
        {"string", -1, -1.f, "text", true},
        {"decimal string", 5000, 5000.f, "5000", true},
        {"zero fraction", 12, 12.f, "12.00", true},
        {"fraction", -1, 0.25f, "0.25", true},
        {"padded", -1, -1.f, " 5", true},
        {"retyped", -1, 1.5f, "def", true},  // was an int, then set as a float
        {"missing", -1, -1.f, "def", false},
    };
    {
        PreferencesStore s(file);
        s.SetInt("int", 7);
        s.SetInt("big int", 16777217);
        s.SetFloat("float", 2.5f);
        s.SetFloat("whole float", -3.f);
        s.SetFloat("huge float", 3e9f);
        s.SetString("string", "text");
        s.SetString("decimal string", "5000");
        s.SetString("zero fraction", "12.00");
        s.SetString("fraction", "0.25");
        s.SetString("padded", " 5");
        s.SetInt("retyped", 3);
        s.Save();
        s.SetFloat("retyped", 1.5f);
    }
    PreferencesStore s(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(s.GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(s.GetString(c.key, "def"), c.asString);
        EXPECT_EQ(s.HasKey(c.key), c.has);
    }
}

TEST_F(PreferencesStoreTest, AReadOfAnotherTypeThatFailsIsLoggedOncePerKeyAndKeepsTheValue) {
    {
        PreferencesStore s(file);
        s.SetFloat("best", 2.5f);
        s.SetString("name", "rex");
    }
    {
        LogCapture log;
        PreferencesStore s(file);
        for (int i = 0; i < 3; ++i) {  // a reader every frame
            EXPECT_EQ(s.GetInt("best"), 0);
            EXPECT_EQ(s.GetFloat("name", -1.f), -1.f);
        }
        EXPECT_EQ(s.GetInt("name"), 0);  // logged already for this key
        EXPECT_EQ(Logged(log),
                  (std::vector<std::string>{
                      "warning: Storage: best in " + file.string() +
                          " holds a float that does not read as an int; it reads as the default "
                          "and is kept until it is set",
                      "warning: Storage: name in " + file.string() +
                          " holds a string that does not read as a float; it reads as the "
                          "default and is kept until it is set"}));
        s.SetInt("other", 1);
    }
    PreferencesStore s(file);
    EXPECT_EQ(s.GetFloat("best"), 2.5f);
    EXPECT_EQ(s.GetString("name"), "rex");
}

TEST_F(PreferencesStoreTest, ValuesAndKeysRoundTripExactly) {
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {0.1f,
                            3.f,
                            -0.f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
    // end after "a". The quote and DROP TABLE text would do damage if values were pasted into SQL.
    const std::string strings[] = {"", "h\xc3\xa9llo", std::string("a\0b", 3),
                                   "'); DROP TABLE kv; --", std::string(100000, 'x')};
    // Quotes, a parameter-like ?1 and a non-ASCII character test the key the way the strings above
    // test values.
    const std::string odd = "key 'with' \"quotes\" ?1 \xe2\x98\x83";
    {
        PreferencesStore s(file);
        for (size_t i = 0; i < std::size(ints); ++i) s.SetInt(Key('i', i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) s.SetFloat(Key('f', i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i) s.SetString(Key('s', i), strings[i]);
        s.SetInt(odd, 42);
        s.SetInt("", 43);
    }  // no Save: closing commits
    PreferencesStore s(file);
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s.GetInt(Key('i', i)), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default differs from every entry in floats, so a lost row cannot pass as a match.
        const float got = s.GetFloat(Key('f', i), 12345.f);
        // NaN never equals itself, so it gets its own check. The rest are compared by bytes
        // because == would accept 0.f where -0.f was written.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i] << " read " << got;
    }
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(s.GetString(Key('s', i)), strings[i]);
    EXPECT_EQ(s.GetInt(odd), 42);
    EXPECT_EQ(s.GetInt(""), 43);
}

TEST_F(PreferencesStoreTest, WritesReachTheFileAtEndOfFrameOrSave) {
    PreferencesStore s(file);
    s.SetInt("frame", 1);
    EXPECT_EQ(s.GetInt("frame"), 1);  // reads see the pending write
    EXPECT_FALSE(OnDisk()->HasKey("frame"));
    // Commits without a Save call, so the fresh open on the next line finds the key that the one
    // before it did not.
    s.EndFrame();
    EXPECT_EQ(OnDisk()->GetInt("frame"), 1);

    s.SetString("saved", "now");
    s.Save();
    EXPECT_EQ(OnDisk()->GetString("saved"), "now");

    s.SetInt("frame", 2);
    s.SetInt("frame", 3);  // the last write of a frame wins
    s.EndFrame();
    EXPECT_EQ(OnDisk()->GetInt("frame"), 3);
}

TEST_F(PreferencesStoreTest, DeleteKeyAndDeleteAll) {
    PreferencesStore s(file);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetInt("c", 3);
    // Puts all three rows on disk, so the deletes below have committed data to remove.
    s.Save();

    s.DeleteKey("a");
    s.DeleteKey("b");
    // Pending changes must take effect in call order. If the delete of "b" were applied after this
    // write, the fresh open below would find no "b" instead of 5.
    s.SetInt("b", 5);  // set again in the same frame
    s.DeleteKey("missing");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", -1), -1);
    s.EndFrame();
    {
        auto disk = OnDisk();
        EXPECT_FALSE(disk->HasKey("a"));
        EXPECT_EQ(disk->GetInt("b"), 5);
        EXPECT_EQ(disk->GetInt("c"), 3);
    }

    s.SetInt("z", 1);
    // Has to clear both the committed "b" and "c" and the still pending "z", yet leave alone
    // "after", which is set later in the same frame.
    s.DeleteAll();
    s.SetInt("after", 9);
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_FALSE(s.HasKey("z"));
    s.EndFrame();
    auto disk = OnDisk();
    for (const char* gone : {"b", "c", "z"}) EXPECT_FALSE(disk->HasKey(gone)) << gone;
    EXPECT_EQ(disk->GetInt("after"), 9);
}

// Bytes of a real store whose first table page is overwritten.
std::string DamagedStore(const fs::path& scratch) {
    {
        PreferencesStore s(scratch);
        // 200 values of 100 bytes make about 20,000 bytes, enough to fill the range overwritten
        // below.
        for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(scratch);
    // The first 4096 bytes stay intact, and with them the SQLite header. The file therefore still
    // passes as a database, and it takes the integrity check to reject it.
    for (size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xa5);
    return bytes;
}

// A valid SQLite file written by something else.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    // The result is sound SQLite without the store's own table, so neither the header nor the
    // integrity check can turn it away.
    sqlite3_exec(db, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

TEST_F(PreferencesStoreTest, UnusableFileIsLoggedMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each case fails a different check, and why is the text expected in parentheses in the log
    // line. The two databases are built under other names, which leaves prefs.db free for the
    // loop.
    const Case cases[] = {
        {"garbage", std::string(5000, '\x5a'), "file is not a database"},
        {"damaged", DamagedStore(dir.Path() / "damaged.db"), "integrity check failed"},
        {"foreign", ForeignDatabase(dir.Path() / "foreign.db"), "not a store of this game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also overwrites the healthy store that the previous round left at this path.
        WriteBytes(file, c.bytes);
        {
            // Starts before the store is constructed, since the message is logged while opening.
            LogCapture log;
            PreferencesStore s(file);
            EXPECT_EQ(Logged(log), std::vector<std::string>{
                                       "error: Storage: " + file.string() +
                                       " is unreadable or corrupt (" + c.why + "); moved it to " +
                                       Aside("corrupt").string() + " and started an empty store"});
            EXPECT_TRUE(s.IsPersistent());
            // "key0" was written by DamagedStore; nothing is salvaged from the old file into the
            // new one.
            EXPECT_FALSE(s.HasKey("key0"));
            s.SetInt("fresh", 1);
            s.Save();
        }
        EXPECT_TRUE(ReadBytes(Aside("corrupt")) == c.bytes);  // too long to print
        LogCapture log;
        // The replacement must open as an ordinary store, with its value present and no message
        // logged.
        EXPECT_EQ(OnDisk()->GetInt("fresh"), 1);
        EXPECT_EQ(Logged(log), std::vector<std::string>{});
        // Frees the plain "corrupt" name, which the next round expects; with it taken, the store
        // would pick a numbered one. fs::remove just returns false for a name that does not exist.
        for (const char* aside : {"corrupt", "corrupt-wal", "corrupt-shm"})
            fs::remove(Aside(aside));
    }
}

TEST_F(PreferencesStoreTest, TakenAsideNamesAreSkippedAndTheJournalMovesAlong) {
    WriteBytes(file, "not a database at all, but somebody's progress");
    // SQLite pairs a -wal file with the database by name, so one left behind would sit beside the
    // new, unrelated store.
    WriteBytes(file.string() + "-wal", "its journal");
    // A name counts as taken if either the database or its journal exists. "corrupt" is blocked by
    // this file and "corrupt.1" by the journal below alone, so the move lands on "corrupt.2".
    WriteBytes(Aside("corrupt"), "an older aside");
    WriteBytes(Aside("corrupt.1-wal"), "an older journal");

    LogCapture log;
    PreferencesStore s(file);
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(Logged(log), std::vector<std::string>{
                               "error: Storage: " + file.string() +
                               " is unreadable or corrupt (file is not a database); moved it to " +
                               Aside("corrupt.2").string() + " and started an empty store"});
    EXPECT_EQ(ReadBytes(Aside("corrupt")), "an older aside");
    EXPECT_EQ(ReadBytes(Aside("corrupt.1-wal")), "an older journal");
    EXPECT_EQ(ReadBytes(Aside("corrupt.2")), "not a database at all, but somebody's progress");
    EXPECT_EQ(ReadBytes(Aside("corrupt.2-wal")), "its journal");
}

TEST_F(PreferencesStoreTest, ALockedFileIsNeverMovedAside) {
    {
        PreferencesStore s(file);
        s.SetInt("progress", 12);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Another process mid-way through changing it: not even readers get in.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        PreferencesStore s(file);
        EXPECT_FALSE(s.IsPersistent());
        // A busy database says nothing about its contents, so the store falls back to memory
        // instead of treating the file as corrupt.
        EXPECT_EQ(Logged(log),
                  std::vector<std::string>{"error: Storage: could not open " + file.string() +
                                           " (database is locked); keeping values "
                                           "in memory only"});
    }
    // The lock has to go before OnDisk opens the file, or that store would be memory-only too and
    // "progress" would not be found.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(Aside("corrupt")));
    EXPECT_EQ(OnDisk()->GetInt("progress"), 12);
}

TEST_F(PreferencesStoreTest, AFileThatRefusesWritesIsKeptAndItsValuesLiveInMemory) {
    const std::string bytes = storage_test::MakeWriteProtectedStore(file, "coins", 777);
    {
        LogCapture log;
        PreferencesStore s(file);
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(Logged(log), std::vector<std::string>{
                                   "error: Storage: " + file.string() +
                                   " refuses writes (file cannot be written: attempt to write "
                                   "a readonly database); using its values and keeping changes in "
                                   "memory only"});
        EXPECT_EQ(s.GetInt("coins"), 777);
        s.SetInt("coins", 0);
        s.Save();
        EXPECT_EQ(s.GetInt("coins"), 0);
    }
    EXPECT_TRUE(ReadBytes(file) == bytes);
    EXPECT_FALSE(fs::exists(Aside("corrupt")));
}

// Write protection does not make a damaged file worth keeping in place: it goes aside like any
// other where the folder lets it, and is never written.
TEST_F(PreferencesStoreTest, AReadOnlyFileThatIsDamagedIsMovedAsideAllTheSame) {
    struct Contents {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Contents contents[] = {
        {"garbage", std::string(5000, '\x5a'), "file is not a database"},
        {"damaged", DamagedStore(dir.Path() / "damaged.db"), "integrity check failed"},
        {"foreign", ForeignDatabase(dir.Path() / "foreign.db"), "not a store of this game"},
    };
    for (const Contents& c : contents) {
        for (const bool folderWritable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (folderWritable ? ", folder writable" : ""));
            TempDir tmp;
            const fs::path folder = tmp.Path() / "data";
            const fs::path prefs = folder / "prefs.db";
            fs::create_directory(folder);
            WriteBytes(prefs, c.bytes);
            fs::permissions(prefs, fs::perms(0444));
            fs::permissions(tmp.Path(), fs::perms(0755));
            fs::permissions(folder, fs::perms(folderWritable ? 0777 : 0555));
            const std::optional<std::string> seen = storage_test::RunUnprivileged([&] {
                LogCapture log;
                PreferencesStore s(prefs);
                std::string out = std::to_string(s.IsPersistent());
                for (const std::string& line : Logged(log)) out += "\n" + line;
                return out;
            });
            fs::permissions(folder, fs::perms(0755));
            ASSERT_TRUE(seen) << "the child could not run unprivileged";
            const std::string line =
                "error: Storage: " + prefs.string() + " is unreadable or corrupt (" + c.why + "); ";
            if (folderWritable) {
                EXPECT_EQ(*seen, "1\n" + line + "moved it to " + prefs.string() +
                                     ".corrupt and started an empty store");
                EXPECT_TRUE(ReadBytes(prefs.string() + ".corrupt") == c.bytes);
            } else {
                EXPECT_EQ(*seen, "0\n" + line +
                                     "could not move it aside: Permission denied; keeping values "
                                     "in memory only");
                EXPECT_TRUE(ReadBytes(prefs) == c.bytes);
            }
        }
    }
}

// Runs SQL on the file directly, as another program (or an older build) would have written it.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The file and folder as a launch left them: closed cleanly (the store file alone), or killed
// (its log and index still beside it, or the log alone, as a copy without the index leaves it),
// or, for a store on a rollback journal, killed while a commit was rewriting the file.
TEST_F(PreferencesStoreTest, AReadOnlyFolderShowsTheStoredValuesAndChangesNothing) {
    enum class Left { Closed, EmptyLog, Killed, KilledIndexGone, KilledMidCommitOnAJournal };
    struct Case {
        const char* name;
        Left left;
        fs::perms fileMode;
        const char* folder;  // read through a URI, where these characters mean something
        bool tempFolder;     // one the reader may write
    };
    const Case cases[] = {
        {"closed, file writable", Left::Closed, fs::perms(0666), "data", true},
        {"closed, file read-only", Left::Closed, fs::perms(0444), "odd ?#%20 name", true},
        {"closed, an empty log left", Left::EmptyLog, fs::perms(0444), "data", false},
        {"killed, file read-only", Left::Killed, fs::perms(0444), "data", true},
        {"killed, index gone", Left::KilledIndexGone, fs::perms(0444), "odd ?#%20 name", true},
        {"killed mid-commit on a journal", Left::KilledMidCommitOnAJournal, fs::perms(0444), "data",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path folder = "/" + (tmp.Path() / c.folder).string();  // "//tmp/...": no host
        const fs::path prefs = folder / "prefs.db";
        {
            PreferencesStore s(prefs);
            s.SetInt("coins", 777);
            s.SetString("gems", "5");
        }
        if (c.left == Left::EmptyLog) WriteBytes(prefs.string() + "-wal", "");
        if (c.left == Left::Killed || c.left == Left::KilledIndexGone) {
            // a commit left in the log, as a SIGKILL leaves it
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            EXPECT_EQ(sqlite3_exec(db,
                                   "PRAGMA wal_autocheckpoint=0;"
                                   "UPDATE kv SET value=778 WHERE key='coins'",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            ASSERT_TRUE(fs::exists(prefs.string() + "-wal"));
            ASSERT_TRUE(fs::exists(prefs.string() + "-shm"));
            if (c.left == Left::KilledIndexGone) fs::remove(prefs.string() + "-shm");
        }
        if (c.left == Left::KilledMidCommitOnAJournal) {
            RawExec(prefs,
                    "PRAGMA journal_mode=DELETE;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                    "INSERT INTO kv SELECT 'row' || i, 2, printf('%300d', i) FROM n");
            // A process killed with a change of 999 coins half written into the file: the
            // journal beside it holds what the file held before.
            const pid_t child = ::fork();
            if (child == 0) {
                sqlite3* db = nullptr;
                sqlite3_open(prefs.c_str(), &db);
                sqlite3_exec(db,
                             "PRAGMA cache_size=1; BEGIN;"
                             "UPDATE kv SET value=999 WHERE key='coins';"
                             "UPDATE kv SET value='x' WHERE key LIKE 'row%'",
                             nullptr, nullptr, nullptr);
                ::_exit(0);
            }
            ASSERT_EQ(::waitpid(child, nullptr, 0), child);
            ASSERT_TRUE(fs::exists(prefs.string() + "-journal"));
        }
        std::vector<std::pair<fs::path, std::string>> before;
        for (const auto& e : fs::directory_iterator(folder)) {
            fs::permissions(e.path(), c.fileMode);
            before.emplace_back(e.path(), ReadBytes(e.path()));
        }
        fs::permissions(tmp.Path(), fs::perms(0755));
        fs::permissions(folder, fs::perms(0555));
        TempDir scratch;  // the child's temporary folder
        fs::permissions(scratch.Path(), fs::perms(c.tempFolder ? 0777 : 0555));
        const std::optional<std::string> seen = storage_test::RunUnprivileged([&] {
            ::setenv("TMPDIR", scratch.Path().c_str(), 1);
            LogCapture log;
            PreferencesStore s(prefs);
            std::string out = std::to_string(s.IsPersistent()) + " " +
                              std::to_string(s.GetInt("coins")) + " " + s.GetString("gems");
            s.SetInt("coins", 1);
            s.EndFrame();
            out += " " + std::to_string(s.GetInt("coins"));
            for (const std::string& line : Logged(log)) out += "\n" + line;
            return out;
        });
        fs::permissions(folder, fs::perms(0755));
        ASSERT_TRUE(seen) << "the child could not run unprivileged";
        const bool logged = c.left == Left::Killed || c.left == Left::KilledIndexGone;
        const std::string coins = logged ? "778" : "777";
        EXPECT_EQ(seen->substr(0, seen->find('\n')), "0 " + coins + " 5 1") << *seen;
        EXPECT_NE(seen->find("error: Storage: " + prefs.string() + " refuses writes ("),
                  std::string::npos)
            << *seen;
        EXPECT_NE(seen->find("; using its values and keeping changes in memory only"),
                  std::string::npos)
            << *seen;
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
        EXPECT_EQ(files, before.size());
        EXPECT_TRUE(fs::is_empty(scratch.Path()));
        for (const auto& [path, bytes] : before)
            EXPECT_TRUE(ReadBytes(path) == bytes) << path << " changed";
    }
}

TEST_F(PreferencesStoreTest, MissingFileAndFoldersAreCreated) {
    // Neither "a" nor "b" exists yet, so opening has to create two levels of folders.
    const fs::path nested = dir.Path() / "a" / "b" / "prefs.db";
    {
        LogCapture log;
        PreferencesStore s(nested);
        EXPECT_EQ(Logged(log), std::vector<std::string>{"warning: Storage: " + nested.string() +
                                                        " not found; starting an empty store"});
        EXPECT_TRUE(s.IsPersistent());
        s.SetInt("k", 1);
    }
    LogCapture log;
    EXPECT_EQ(PreferencesStore(nested).GetInt("k"), 1);
    EXPECT_EQ(Logged(log), std::vector<std::string>{});
}

// SQLite takes a name that starts with "file:" for an address: the store would land in another
// folder than the one named (and locked against a second launch).
TEST_F(PreferencesStoreTest, ARelativePathThatLooksLikeAnAddressNamesThatVeryFile) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.Path());
    fs::create_directory("saves");
    for (const char* name : {"file:saves/prefs.db", "file:saves?mode=memory/prefs.db"}) {
        SCOPED_TRACE(name);
        {
            PreferencesStore s{fs::path(name)};
            EXPECT_TRUE(s.IsPersistent());
            s.SetInt("coins", 5);
        }
        EXPECT_TRUE(fs::exists(name));
        EXPECT_EQ(PreferencesStore(fs::path(name)).GetInt("coins"), 5);
    }
    EXPECT_TRUE(fs::is_empty("saves"));
    fs::current_path(cwd);
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeCreatedLeavesAWorkingMemoryStore) {
    // A regular file in the place of a parent folder makes creation fail whatever permissions the
    // test runs with.
    WriteBytes(dir.Path() / "blocker", "a file where the folder should be");
    const fs::path impossible = dir.Path() / "blocker" / "prefs.db";
    LogCapture log;
    PreferencesStore s(impossible);
    EXPECT_FALSE(s.IsPersistent());
    // Both lines are expected, in this order: the missing file is noticed first, then the attempt
    // to create it fails.
    EXPECT_EQ(
        Logged(log),
        (std::vector<std::string>{
            "warning: Storage: " + impossible.string() + " not found; starting an empty store",
            "error: Storage: could not open " + impossible.string() +
                " (unable to open database file); keeping values in memory only"}));
    s.SetInt("k", 4);
    s.Save();
    EXPECT_EQ(s.GetInt("k"), 4);
    EXPECT_EQ(ReadBytes(dir.Path() / "blocker"), "a file where the folder should be");
}

TEST_F(PreferencesStoreTest, AFailedCommitKeepsTheWritesForTheNextFrame) {
    PreferencesStore s(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    s.SetInt("kept", 1);
    s.DeleteKey("kept");
    s.SetInt("kept", 2);
    s.EndFrame();  // gives up for this frame
    EXPECT_EQ(Logged(log), std::vector<std::string>{"warning: Storage: " + file.string() +
                                                    " is locked by another program; writes wait "
                                                    "and are retried each frame"});
    EXPECT_EQ(s.GetInt("kept"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.EndFrame();
    EXPECT_EQ(Logged(log).back(), "info: Storage: writing " + file.string() + " works again");
    EXPECT_EQ(OnDisk()->GetInt("kept"), 2);
}

TEST_F(PreferencesStoreTest, ACommitInAFrameNeverWaitsForAnotherProgramsLock) {
    storage_test::CountingSleepVfs vfs;
    PreferencesStore s(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        s.SetInt("coins", 100 + frame);
        if (frame == 1)
            s.Save();  // a save in the frame does not wait either
        else
            s.EndFrame();
    }
    EXPECT_EQ(vfs.sleeps, 0);
    EXPECT_EQ(Logged(log), std::vector<std::string>{"warning: Storage: " + file.string() +
                                                    " is locked by another program; writes wait "
                                                    "and are retried each frame"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.EndFrame();
    EXPECT_EQ(vfs.sleeps, 0);
    EXPECT_EQ(OnDisk()->GetInt("coins"), 102);
}

TEST_F(PreferencesStoreTest, TheLastCommitWaitsForAnotherProgramsLock) {
    storage_test::CountingSleepVfs vfs;
    sqlite3* other = nullptr;
    for (const bool closeByDestructor : {false, true}) {
        SCOPED_TRACE(closeByDestructor ? "destroyed" : "saved before close");
        vfs.sleeps = 0;
        auto s = std::make_unique<PreferencesStore>(file);
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        s->SetInt("coins", closeByDestructor ? 2 : 1);
        s->EndFrame();  // held up
        EXPECT_TRUE(s->HasUncommittedWrites());
        // The other program lets go while the quit waits for it.
        vfs.onSleep = [&](int sleeps) {
            if (sleeps != 3) return;
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        };
        if (closeByDestructor) {
            s.reset();
        } else {
            s->SaveBeforeClose();
            EXPECT_FALSE(s->HasUncommittedWrites());
        }
        vfs.onSleep = nullptr;
        EXPECT_GE(vfs.sleeps, 3);
        sqlite3_close(other);
        s.reset();
        EXPECT_EQ(OnDisk()->GetInt("coins"), closeByDestructor ? 2 : 1);
    }
}

TEST_F(PreferencesStoreTest, AWriteLockHeldAtOpenKeepsTheFileStore) {
    {
        PreferencesStore s(file);
        s.SetInt("progress", 12);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Unlike the exclusive lock in ALockedFileIsNeverMovedAside, this one still lets readers in.
    // The store can load 12 and stay persistent, with only its writes having to wait.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    PreferencesStore s(file);
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("progress"), 12);
    EXPECT_EQ(Logged(log), std::vector<std::string>{"warning: Storage: " + file.string() +
                                                    " is locked by another program; writes are "
                                                    "retried each frame"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same store object commits once the lock is gone, without being reopened.
    s.SetInt("progress", 13);
    s.EndFrame();
    EXPECT_EQ(OnDisk()->GetInt("progress"), 13);
}

// "type|typeof(value)|quote(value)" of a row as it is on disk, or "absent".
std::string RawRow(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    // typeof and quote let SQLite describe the stored value itself, so a blob, a NULL and a number
    // all become comparable text. The int 778 comes out as "0|integer|778".
    sqlite3_prepare_v2(db, "SELECT type, typeof(value), quote(value) FROM kv WHERE key = ?1", -1,
                       &s, nullptr);
    // SQLITE_STATIC means SQLite does not copy the bytes, so key must stay alive until the
    // statement is finalized.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string out = "absent";
    if (sqlite3_step(s) == SQLITE_ROW) {
        out.clear();
        for (int c = 0; c < 3; ++c) {
            if (c) out += '|';
            const unsigned char* t = sqlite3_column_text(s, c);
            out += t ? reinterpret_cast<const char*>(t) : "";
        }
    }
    // Must precede the close, because sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

TEST_F(PreferencesStoreTest, ARecordStoredAsAnotherTypeReadsAsTheValueItHoldsExactly) {
    { PreferencesStore s(file); }  // our schema
    // Rows as another program (or an older build) wrote them: type code and value's own type.
    RawExec(file,
            "INSERT INTO kv VALUES('real', 1, 5000.0), ('text', 2, '5000'),"
            "('int real', 0, 5000.0), ('int text', 0, '-5000'), ('float text', 1, '0.5'),"
            "('string int', 2, 77), ('string real', 2, 0.1),"
            "('int fraction', 0, 2.5), ('int past', 0, 3e9), ('int word', 0, '5000 coins'),"
            "('int minus zero', 0, -0.0), ('int huge real', 0, 1e300), ('int wide', 0, 3000000000),"
            "('int padded', 0, ' 5'), ('int hex', 0, '0x10'), ('int plus', 0, '+5'),"
            "('int huge text', 0, '99999999999999999999'), ('int point zero', 0, '5.0'),"
            "('float int', 1, 16777216), ('float big int', 1, 16777217),"
            "('float huge real', 1, 1e300), ('float double', 1, 0.1)");
    LogCapture log;
    PreferencesStore s(file);
    EXPECT_EQ(Logged(log),
              std::vector<std::string>{"warning: Storage: 11 entries in " + file.string() +
                                       " cannot be read; they read as defaults and are kept as "
                                       "they are"});
    EXPECT_EQ(s.GetInt("real"), 5000);
    EXPECT_EQ(s.GetInt("text"), 5000);
    EXPECT_EQ(s.GetInt("int real"), 5000);
    EXPECT_EQ(s.GetInt("int text"), -5000);
    EXPECT_EQ(s.GetFloat("float text"), 0.5f);
    EXPECT_EQ(s.GetInt("string int"), 77);
    EXPECT_EQ(s.GetString("string int"), "77");
    EXPECT_EQ(s.GetString("string real"), "0.1");
    EXPECT_EQ(s.GetInt("int minus zero", -1), 0);
    EXPECT_EQ(s.GetInt("int point zero"), 5);
    EXPECT_EQ(s.GetFloat("float int"), 16777216.f);
    EXPECT_EQ(s.GetFloat("float double"), 0.1f);  // a float's own precision
    // No int holds these exactly (nor a float the last two).
    for (const char* k :
         {"int fraction", "int past", "int word", "int huge real", "int wide", "int padded",
          "int hex", "int plus", "int huge text", "float big int", "float huge real"}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(s.IsUnreadable(k));
        EXPECT_EQ(s.GetInt(k, -1), -1);
        EXPECT_EQ(s.GetFloat(k, -1.f), -1.f);
    }
    EXPECT_EQ(Logged(log).size(), 1u);  // unreadable rows were counted at open, not per read
}

TEST_F(PreferencesStoreTest, RowsThatCannotBeReadArePresentUnreadableAndKeptUntilChanged) {
    { PreferencesStore s(file); }  // our schema
    // Columns are key, type and value, with type 0 for int, 1 for float and 2 for string. Each bad
    // row has a value that does not fit its type, or a type, 9, that is not known; 'past int'
    // holds 2 to the power of 40, far above the int maximum of 2147483647.
    RawExec(file,
            "INSERT INTO kv VALUES('blob', 2, x'0102'), ('null int', 0, NULL),"
            "('null string', 2, NULL), ('unknown type', 9, 5), ('text int', 0, 'abc'),"
            "('past int', 0, 1099511627776), ('float text', 1, 'x'), ('good', 0, 777)");
    // The order matters: before is filled in the same order, and the last check uses before[3] for
    // "unknown type".
    const char* bad[] = {"blob",     "null int", "null string", "unknown type",
                         "text int", "past int", "float text"};
    std::vector<std::string> before;
    // Taken before a store sees these rows, so a rewrite during opening or committing would show
    // up as a difference.
    for (const char* k : bad) before.push_back(RawRow(file, k));
    {
        LogCapture log;
        PreferencesStore s(file);
        EXPECT_EQ(Logged(log),
                  std::vector<std::string>{"warning: Storage: 7 entries in " + file.string() +
                                           " cannot be read; they read as defaults and are kept as "
                                           "they are"});
        for (const char* k : bad) {
            SCOPED_TRACE(k);
            // Present but unreadable is a state of its own: HasKey is true although every getter
            // returns its default.
            EXPECT_TRUE(s.HasKey(k));
            EXPECT_TRUE(s.IsUnreadable(k));
            EXPECT_EQ(s.GetInt(k, -1), -1);
            EXPECT_EQ(s.GetFloat(k, -1.f), -1.f);
            EXPECT_EQ(s.GetString(k, "def"), "def");
        }
        EXPECT_FALSE(s.IsUnreadable("good"));
        EXPECT_FALSE(s.IsUnreadable("missing"));
        EXPECT_EQ(s.GetInt("good"), 777);
        s.SetInt("good", 778);  // commits around the unreadable rows
        s.Save();
    }
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_EQ(RawRow(file, bad[i]), before[i]) << bad[i];
    EXPECT_EQ(RawRow(file, "good"), "0|integer|778");

    {
        PreferencesStore s(file);  // a real change replaces one, a delete removes another
        // Replaces the type along with the value: the row goes from type 2 with a blob to
        // "0|integer|5". It stops being unreadable at once, before the commit at the end of the
        // block.
        s.SetInt("blob", 5);
        s.DeleteKey("null int");
        EXPECT_FALSE(s.IsUnreadable("blob"));
        EXPECT_FALSE(s.HasKey("null int"));
    }
    EXPECT_EQ(RawRow(file, "blob"), "0|integer|5");
    EXPECT_EQ(RawRow(file, "null int"), "absent");
    EXPECT_EQ(RawRow(file, "unknown type"), before[3]);
}

}  // namespace
