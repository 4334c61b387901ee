/*
 * Tests moving store files without ever replacing another file, including where the filesystem
 * lacks the calls this needs. A table of callbacks stands in for rename, link and unlink; it
 * passes calls on to the system unless a shared global tells rename or link to fail with a chosen
 * errno. Each test sets that global before handing over the table, and the fixture resets it
 * around each test. The checks cover the result, the error text and the bytes left on disk, and
 * finally that no store opens beside a leftover log.
 */
#include "platform/storage/StoreFiles.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferencesStore;
using platform::store_files::FileCalls;
using platform::store_files::MoveResult;
using storage_test::Logged;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

// Stand-ins for a filesystem that lacks calls; what each does is set by the test.
struct Fake {
    int renameErrno = 0;     // 0: the real no-replace rename
    int linkErrno = 0;       // 0: the real link
    std::string failSuffix;  // renames of names ending so fail with EIO
    fs::path appearAt;       // a file someone else makes while the link is tried
} fake;

// An empty end matches nothing, so the default failSuffix fails no rename. The size check keeps
// the subtraction from wrapping on short names.
bool EndsWith(const std::string& s, const std::string& end) {
    return !end.empty() && s.size() >= end.size() &&
           s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The callbacks capture nothing and read the global fake when called. A simulated failure sets
// errno and returns -1, as the system calls do.
const FileCalls kFakeCalls{
    [](const char* from, const char* to) {
        // Looks at the source name, so with "-wal" the move of prefs.db goes through while that of
        // prefs.db-wal fails.
        if (EndsWith(from, fake.failSuffix)) {
            errno = EIO;
            return -1;
        }
        if (fake.renameErrno) {
            errno = fake.renameErrno;
            return -1;
        }
        return platform::store_files::SystemCalls().renameNoReplace(from, to);
    },
    [](const char* from, const char* to) {
        // Written before the link's outcome is decided, so the target is already occupied when the
        // link returns, even if it fails.
        if (!fake.appearAt.empty()) WriteBytes(fake.appearAt, "somebody else's file");
        if (fake.linkErrno) {
            errno = fake.linkErrno;
            return -1;
        }
        return platform::store_files::SystemCalls().link(from, to);
    },
    [](const char* path) { return platform::store_files::SystemCalls().unlink(path); },
};

class StoreFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = Fake{}; }
    void TearDown() override { fake = Fake{}; }
    fs::path At(const std::string& name) const { return dir.Path() / name; }

    storage_test::TempDir dir;
};

TEST_F(StoreFilesTest, WithoutTheNoReplaceFlagAHardLinkMovesAndNeverReplaces) {
    fake.renameErrno = EINVAL;  // the filesystem lacks RENAME_NOREPLACE
    WriteBytes(At("a"), "progress");
    std::string error;
    EXPECT_EQ(RenameNoReplace(At("a"), At("b"), error, kFakeCalls), MoveResult::Moved);
    EXPECT_FALSE(fs::exists(At("a")));
    EXPECT_EQ(ReadBytes(At("b")), "progress");

    WriteBytes(At("c"), "another");
    // The first move left b in place, so the link finds the name taken and both files keep their
    // contents.
    EXPECT_EQ(RenameNoReplace(At("c"), At("b"), error, kFakeCalls), MoveResult::Taken);
    EXPECT_EQ(ReadBytes(At("b")), "progress");
    EXPECT_EQ(ReadBytes(At("c")), "another");
}

TEST_F(StoreFilesTest, WhereNeitherNoReplaceRenameNorLinkWorksTheMoveIsRefused) {
    for (int linkErrno : {EPERM, EOPNOTSUPP}) {
        SCOPED_TRACE(linkErrno);
        fake.renameErrno = EINVAL;
        fake.linkErrno = linkErrno;
        fake.appearAt = At("b");  // made after any check a fallback could have made
        WriteBytes(At("a"), "progress");
        // Clears what the previous round's appearAt left behind, so the target is free again when
        // the move starts.
        fs::remove(At("b"));
        std::string error;
        EXPECT_EQ(RenameNoReplace(At("a"), At("b"), error, kFakeCalls), MoveResult::Failed);
        // The reason quoted is the link's errno, not the EINVAL from the rename tried first.
        EXPECT_EQ(error, "the filesystem can neither rename without replacing nor link (" +
                             std::string(std::strerror(linkErrno)) + ")");
        EXPECT_EQ(ReadBytes(At("a")), "progress");
        // A fallback to a plain rename would have put "progress" here.
        EXPECT_EQ(ReadBytes(At("b")), "somebody else's file");
    }
}

TEST_F(StoreFilesTest, ASideFileThatCannotMoveStopsTheMoveAndNoStoreOpensBesideIt) {
    const fs::path file = At("prefs.db");
    WriteBytes(file, "not a database, but somebody's progress");
    WriteBytes(file.string() + "-wal", "its log");
    fake.failSuffix = "-wal";
    fs::path aside;
    std::string error;
    // Reports failure although the main file has already moved. It is not moved back, and aside
    // still names its new place.
    EXPECT_FALSE(platform::store_files::MoveAside(file, aside, error, kFakeCalls));
    EXPECT_EQ(aside, At("prefs.db.corrupt"));
    EXPECT_EQ(error, "moved it to " + aside.string() + " but could not move " + file.string() +
                         "-wal beside it: " + std::strerror(EIO));
    EXPECT_EQ(ReadBytes(aside), "not a database, but somebody's progress");

    // The next start finds the old log with no file: it refuses rather than replay it.
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        PreferencesStore s(file);
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(Logged(log),
                  std::vector<std::string>{"error: Storage: " + file.string() + " is missing but " +
                                           file.string() +
                                           "-wal is still there; not starting a new store beside "
                                           "it (move it away to start afresh); keeping values in "
                                           "memory only"});
        // This write stays in memory. Had it created the file, the second run would no longer find
        // the log alone and would log something else.
        s.SetInt("k", 1);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadBytes(file.string() + "-wal"), "its log");
}

}  // namespace
