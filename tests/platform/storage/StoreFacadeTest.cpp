#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferencesStore;
using platform::Prefs;
using platform::SaveKit;

// The int operations both facades share, so one set of tests covers both.
struct Facade {
    // Used both as the test-name suffix, so it may hold only characters gtest accepts there, and
    // as the prefix of the expected no-store warning.
    const char* name;
    void (*open)(fs::path);
    bool (*close)();
    bool (*isOpen)();
    void (*setInt)(std::string_view, int);
    int (*getInt)(std::string_view, int);
    bool (*has)(std::string_view);
    void (*save)();
    void (*endFrame)();
};

void PrintTo(const Facade& c, std::ostream* os) {
    *os << c.name;
}

// Entries are positional and must follow the order of the fields. close and isOpen have the same
// signature, so swapping them would still compile.
const Facade kFacades[] = {
    {"Prefs", &Prefs::Open, &Prefs::Close, &Prefs::IsOpen, &Prefs::SetInt, &Prefs::GetInt,
     &Prefs::HasKey, &Prefs::Save, &Prefs::EndFrame},
    {"SaveKit", &SaveKit::Open, &SaveKit::Close, &SaveKit::IsOpen, &SaveKit::SaveInt,
     &SaveKit::LoadInt, &SaveKit::KeyExists, &SaveKit::Save, &SaveKit::EndFrame},
};

class StoreFacadeTest : public ::testing::TestWithParam<Facade> {
  protected:
    void SetUp() override { GetParam().close(); }
    void TearDown() override { GetParam().close(); }
    // Reads through a separate store, so it sees what was committed and not the facade's pending
    // values. It returns -1 for an absent key, so tests must not store -1 themselves.
    int OnDisk(const fs::path& f, std::string_view key) const {
        return PreferencesStore(f).GetInt(key, -1);
    }

    // Must stay declared before file, whose initializer uses it.
    storage_test::TempDir dir;
    fs::path file = dir.Path() / "store.db";
};

TEST_P(StoreFacadeTest, WithNoStoreOpenWritesStayInMemoryAndAWarningIsLoggedOnce) {
    const Facade& f = GetParam();
    LogCapture log;
    f.endFrame();  // the engine's per-frame call is not a use
    EXPECT_EQ(storage_test::Logged(log), std::vector<std::string>{});

    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.getInt("k", 5), 5);
    f.setInt("k", 1);
    f.save();
    EXPECT_EQ(f.getInt("k", 5), 1);
    // The whole log is compared, so the two reads, the write and the save above together may add
    // one line only.
    EXPECT_EQ(storage_test::Logged(log),
              std::vector<std::string>{"warning: " + std::string(f.name) +
                                       ": no store is open; reads return defaults and writes "
                                       "are kept in memory only"});

    f.open(file);  // the in-memory writes are not merged into the file's values
    EXPECT_TRUE(f.isOpen());
    EXPECT_FALSE(f.has("k"));
}

TEST_P(StoreFacadeTest, EndFrameSaveAndCloseCommit) {
    const Facade& f = GetParam();
    f.open(file);
    f.setInt("frame", 1);
    // A set alone stays pending: the file has no such key until the frame ends.
    EXPECT_EQ(OnDisk(file, "frame"), -1);
    f.endFrame();
    EXPECT_EQ(OnDisk(file, "frame"), 1);
    f.setInt("saved", 2);
    f.save();
    EXPECT_EQ(OnDisk(file, "saved"), 2);
    f.setInt("closed", 3);
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(OnDisk(file, "closed"), 3);

    f.open(file);
    EXPECT_TRUE(f.has("frame") && f.has("saved") && f.has("closed"));
    f.setInt("switched", 4);
    f.open(dir.Path() / "other.db");  // opening another file commits the first
    EXPECT_FALSE(f.has("switched"));
    EXPECT_EQ(OnDisk(file, "switched"), 4);
}

TEST_P(StoreFacadeTest, AFileThatRefusesWritesIsLoggedAtOpenAndItsValuesRead) {
    const Facade& f = GetParam();
    storage_test::MakeWriteProtectedStore(file, "level", 3);
    LogCapture log;
    f.open(file);
    EXPECT_EQ(storage_test::Logged(log),
              std::vector<std::string>{"error: Storage: " + file.string() +
                                       " refuses writes (file cannot be written: "
                                       "attempt to write a readonly database); using its "
                                       "values and keeping changes in memory only"});
    EXPECT_EQ(f.getInt("level", -1), 3);
    f.setInt("level", 4);
    f.endFrame();
    EXPECT_EQ(f.getInt("level", -1), 4);
    EXPECT_FALSE(f.close());  // the change is lost, and said so
    EXPECT_EQ(OnDisk(file, "level"), 3);
}

TEST_P(StoreFacadeTest, CloseSaysWhetherEveryWriteReachedTheFile) {
    const Facade& f = GetParam();
    f.open(file);
    f.setInt("a", 1);
    EXPECT_TRUE(f.close());

    f.open(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once without changing anything, so the facade can still read
    // the file but cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    f.setInt("a", 2);
    {
        LogCapture log;
        EXPECT_FALSE(f.close());  // the last commit waits out the lock, then fails
        // Only the last line is compared, since the failing commit may log others before it.
        EXPECT_EQ(storage_test::Logged(log).back(),
                  "error: Storage: closing " + file.string() +
                      " with writes that could not be committed; they are lost");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The first close committed 1 and the 2 was lost with the failed one, so 1 is what remains.
    EXPECT_EQ(OnDisk(file, "a"), 1);

    storage_test::MakeWriteProtectedStore(file, "a", 1);
    {
        LogCapture log;
        f.open(file);  // memory only
    }
    f.setInt("a", 3);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.close());  // nothing open, nothing lost
}

// The quit waits for another program's lock once; what Close answers is what the file holds.
TEST_P(StoreFacadeTest, TheLastCommitWaitsOnceAndCloseSaysWhatTheFileHolds) {
    const Facade& f = GetParam();
    storage_test::CountingSleepVfs vfs;
    f.open(file);
    f.setInt("a", 1);
    f.save();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    f.setInt("a", 2);
    // The other program lets go only once a second of waiting has passed.
    vfs.onSleep = [&](int) {
        if (vfs.sleptMicroseconds > 1'000'000 && other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    };
    {
        LogCapture log;
        EXPECT_FALSE(f.close());
        EXPECT_EQ(storage_test::Logged(log).back(),
                  "error: Storage: closing " + file.string() +
                      " with writes that could not be committed; they are lost");
    }
    vfs.onSleep = nullptr;
    EXPECT_LE(vfs.sleptMicroseconds, 1'000'000);
    if (other) sqlite3_close(other);
    EXPECT_EQ(OnDisk(file, "a"), 1);
}

INSTANTIATE_TEST_SUITE_P(Facades, StoreFacadeTest, ::testing::ValuesIn(kFacades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFacades, PrefsAndSaveKitAreSeparateFiles) {
    storage_test::TempDir dir;
    Prefs::Open(dir.Path() / Prefs::kFileName);
    SaveKit::Open(dir.Path() / SaveKit::kFileName);
    // The same key goes into both stores with different values, 1 and 7; in a shared file the
    // later write would replace the earlier.
    Prefs::SetInt("PlayerLevel", 1);
    Prefs::SetFloat("best", 12.5f);
    Prefs::SetString("name", "rex");
    SaveKit::SaveInt("PlayerLevel", 7);
    // Closing and reopening makes the checks below read values back from the files.
    Prefs::Close();
    SaveKit::Close();

    Prefs::Open(dir.Path() / Prefs::kFileName);
    SaveKit::Open(dir.Path() / SaveKit::kFileName);
    EXPECT_EQ(Prefs::GetInt("PlayerLevel"), 1);
    // 12.5 is exact in binary, so plain equality works.
    EXPECT_EQ(Prefs::GetFloat("best"), 12.5f);
    EXPECT_EQ(Prefs::GetString("name"), "rex");
    EXPECT_EQ(SaveKit::LoadInt("PlayerLevel"), 7);
    EXPECT_FALSE(SaveKit::KeyExists("best"));
    Prefs::DeleteKey("PlayerLevel");
    EXPECT_FALSE(Prefs::HasKey("PlayerLevel"));
    EXPECT_TRUE(SaveKit::KeyExists("PlayerLevel"));
    Prefs::Close();
    SaveKit::Close();
}

}  // namespace
