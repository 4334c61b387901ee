// Holding commits: writes made under a hold reach the file in one commit when the last hold ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::OneCommit;
using platform::PreferencesStore;
using platform::Prefs;

// What a killed process would leave: the committed values only.
int OnDisk(const fs::path& file, const char* key) {
    return PreferencesStore(file).GetInt(key, -1);
}

TEST(CommitHold, NothingIsCommittedUntilTheLastHoldEnds) {
    storage_test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    PreferencesStore store(file);
    store.SetInt("before", 1);  // pending when the hold begins: it goes with the held writes
    store.HoldCommits();
    store.SetInt("spend", 2);
    store.Save();
    store.HoldCommits();  // nested
    store.SetInt("bought", 3);
    store.EndFrame();
    store.ReleaseCommits();
    store.Save();
    EXPECT_EQ(OnDisk(file, "before"), -1);
    EXPECT_EQ(OnDisk(file, "spend"), -1);
    EXPECT_EQ(OnDisk(file, "bought"), -1);
    EXPECT_TRUE(store.HasUncommittedWrites());
    // Reads see the held writes all along.
    EXPECT_EQ(store.GetInt("bought"), 3);

    store.ReleaseCommits();
    EXPECT_FALSE(store.HasUncommittedWrites());
    EXPECT_EQ(OnDisk(file, "before"), 1);
    EXPECT_EQ(OnDisk(file, "spend"), 2);
    EXPECT_EQ(OnDisk(file, "bought"), 3);

    // A release with no hold is ignored: commits go on as before.
    store.ReleaseCommits();
    store.SetInt("after", 4);
    store.EndFrame();
    EXPECT_EQ(OnDisk(file, "after"), 4);
}

TEST(CommitHold, OneCommitOnTheFacadeEndsWithItsScopeEvenByAThrow) {
    storage_test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    Prefs::Open(file);
    try {
        OneCommit purchase;
        Prefs::SetInt("spend", 1);
        Prefs::Save();
        EXPECT_EQ(OnDisk(file, "spend"), -1);
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OnDisk(file, "spend"), 1);
    Prefs::SetInt("later", 2);
    Prefs::EndFrame();
    EXPECT_EQ(OnDisk(file, "later"), 2);

    // A store opened under a hold is not held by it, and the hold's end leaves it alone.
    const fs::path other = dir.Path() / "other.db";
    {
        OneCommit hold;
        Prefs::Open(other);
        Prefs::SetInt("fresh", 3);
        Prefs::Save();
        EXPECT_EQ(OnDisk(other, "fresh"), 3);
    }
    Prefs::SetInt("fresh", 4);
    Prefs::Save();
    EXPECT_EQ(OnDisk(other, "fresh"), 4);
    EXPECT_TRUE(Prefs::Close());
}

}  // namespace
