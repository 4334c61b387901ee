// A writer killed with SIGKILL in the middle of a stream of commits loses no committed write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferencesStore;

constexpr const char* kChildEnv = "DG_STORAGE_KILL_CHILD";  // the store file the child writes
constexpr int kReportFd = 100;                              // where the child reports commits

std::string Key(char kind, int i) {
    return kind + std::to_string(i);
}

// The child: an endless stream of commits, each reported once committed.
TEST(StorageKill, ChildWriter) {
    const char* file = std::getenv(kChildEnv);
    if (!file)
        GTEST_SKIP() << "only runs as the child of StorageKill.CommittedWritesSurviveSigkill";
    PreferencesStore store(file);
    for (int i = store.GetInt("last") + 1; i < 10'000'000; ++i) {
        store.SetInt(Key('i', i), i);
        store.SetFloat(Key('f', i), i * 0.25f);
        store.SetString(Key('s', i), std::to_string(i));
        store.SetInt("last", i);
        if (i % 2)
            store.Save();
        else
            store.EndFrame();
        if (::write(kReportFd, &i, sizeof i) != sizeof i) break;
    }
}

pid_t SpawnChild(const fs::path& file, int reportFd) {
    std::string filter = "--gtest_filter=StorageKill.ChildWriter";
    std::string env = std::string(kChildEnv) + "=" + file.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_", 6) != 0) envp.push_back(*e);  // no sharding in the child
    envp.push_back(env.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reportFd, kReportFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs one child, kills it after killAfter reports; returns the last reported number (0: none).
int RunAndKill(const fs::path& file, int killAfter) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
    const pid_t pid = SpawnChild(file, fds[1]);
    ::close(fds[1]);
    EXPECT_GT(pid, 0);
    int last = 0, reports = 0;
    std::string pending;
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 10'000) <= 0) break;  // a stuck child fails below instead of hanging
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the child is gone and every report is read
        pending.append(buf, static_cast<size_t>(n));
        while (pending.size() >= sizeof(int)) {
            int seq;
            std::memcpy(&seq, pending.data(), sizeof seq);
            pending.erase(0, sizeof seq);
            EXPECT_TRUE(last == 0 || seq == last + 1) << seq << " after " << last;
            last = seq;
            ++reports;
        }
        if (!killed && reports >= killAfter) {
            ::kill(pid, SIGKILL);  // mid-stream: the child keeps committing until now
            killed = true;
        }
    }
    ::close(fds[0]);
    if (!killed && pid > 0) ::kill(pid, SIGKILL);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    EXPECT_TRUE(killed) << "the child stopped after " << reports << " reports";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return last;
}

TEST(StorageKill, CommittedWritesSurviveSigkill) {
    storage_test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    int reported = 0;
    // Each round continues the stream of the one before, starting from what the file holds.
    for (int killAfter : {150, 400, 20}) {
        SCOPED_TRACE(killAfter);
        reported = std::max(reported, RunAndKill(file, killAfter));
        ASSERT_GT(reported, 0);

        LogCapture log;
        PreferencesStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(storage_test::Logged(log), std::vector<std::string>{});  // opens cleanly
        // A commit may have landed just before its report was written, never more than one.
        const int last = store.GetInt("last");
        EXPECT_TRUE(last == reported || last == reported + 1) << last << " vs " << reported;
        int missing = 0;
        for (int i = 1; i <= reported; ++i) {
            const bool ok = store.GetInt(Key('i', i), -1) == i &&
                            store.GetFloat(Key('f', i), -1.f) == i * 0.25f &&
                            store.GetString(Key('s', i)) == std::to_string(i);
            if (!ok && missing++ == 0) ADD_FAILURE() << "write " << i << " was lost";
        }
        EXPECT_EQ(missing, 0);
        reported = last;
    }
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

}  // namespace
