#include "platform/storage/DataDirLock.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::DataDirLock;
using Result = DataDirLock::Result;
using storage_test::ReadBytes;
using storage_test::TempDir;
using storage_test::WriteBytes;

TEST(DataDirLockTest, OneHolderAtATimeAndTheSecondLearnsWho) {
    TempDir dir;
    DataDirLock first, second;
    ASSERT_EQ(first.Acquire(dir.Path()), Result::Held);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(ReadBytes(dir.Path() / DataDirLock::kFileName), std::to_string(::getpid()) + "\n");

    EXPECT_EQ(second.Acquire(dir.Path()), Result::InUse);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.holder(), std::to_string(::getpid()));

    first.Release();
    EXPECT_EQ(second.Acquire(dir.Path()), Result::Held);
    EXPECT_EQ(first.Acquire(dir.Path()), Result::InUse);
    EXPECT_TRUE(fs::exists(dir.Path() / DataDirLock::kFileName));  // kept for the next launch
}

TEST(DataDirLockTest, AnotherProcessIsKeptOutAndAKilledHolderLeavesNoLock) {
    TempDir dir;
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        DataDirLock lock;
        const char held = lock.Acquire(dir.Path()) == Result::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        char c;
        if (::read(release[0], &c, 1) < 0) ::_exit(1);
        ::_exit(0);  // dies holding it: no release, no destructor
    }
    ASSERT_GT(child, 0);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    DataDirLock mine;
    EXPECT_EQ(mine.Acquire(dir.Path()), Result::InUse);
    EXPECT_EQ(mine.holder(), std::to_string(child));

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine.Acquire(dir.Path()), Result::Held);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST(DataDirLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    TempDir dir;
    const fs::path precious = dir.Path() / "precious.txt";
    WriteBytes(precious, "somebody's file");
    fs::create_symlink(precious, dir.Path() / DataDirLock::kFileName);
    DataDirLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path()), Result::Unguarded);
    EXPECT_NE(lock.error().find("cannot open " + (dir.Path() / DataDirLock::kFileName).string()),
              std::string::npos)
        << lock.error();
    EXPECT_EQ(ReadBytes(precious), "somebody's file");
}

// A folder nobody may write: a lock file left there still locks; without one the folder is
// unguarded, which is harmless there (its stores keep changes in memory).
TEST(DataDirLockTest, AReadOnlyFolderLocksThroughAnExistingFileOrGoesUnguarded) {
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "lock file there" : "no lock file");
        TempDir dir;
        if (withFile) WriteBytes(dir.Path() / DataDirLock::kFileName, "");
        fs::permissions(dir.Path(), fs::perms(0555));
        if (withFile) fs::permissions(dir.Path() / DataDirLock::kFileName, fs::perms(0444));
        const auto seen = storage_test::RunUnprivileged([&] {
            DataDirLock lock, second;
            std::string out = std::to_string(static_cast<int>(lock.Acquire(dir.Path())));
            out += " " + std::to_string(static_cast<int>(second.Acquire(dir.Path())));
            return out + " " + lock.error();
        });
        fs::permissions(dir.Path(), fs::perms(0755));
        ASSERT_TRUE(seen) << "the child could not run unprivileged";
        if (withFile)
            EXPECT_EQ(*seen, "0 1 ");  // held, then in use
        else
            EXPECT_EQ(seen->substr(0, 4), "2 2 ") << *seen;
    }
}

}  // namespace
