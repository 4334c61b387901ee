// One launch at a time on a data folder: a second is refused with a message and status 2 before
// it reads or writes anything there, in process and as two real launches of the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/DataDirLock.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using platform::DataDirLock;

std::string InUseLine(const fs::path& dir, const std::string& pid) {
    return "dinogame: the data folder " + dir.string() +
           " is in use by another launch of the game (process " + pid +
           "); quit that one first, or name another folder with --data-dir";
}

TEST(DataFolderLockTest, ALaunchOnAFolderInUseIsRefusedWithStatus2AndChangesNothing) {
    storage_test::TempDir tmp;
    const fs::path dir = tmp.Path();
    platform::Prefs::Open(dir / platform::Prefs::kFileName);
    platform::Prefs::SetInt("coins", 777);  // the running launch's progress
    platform::Prefs::Close();
    const std::string before = storage_test::ReadBytes(dir / platform::Prefs::kFileName);

    DataDirLock running;
    ASSERT_EQ(running.Acquire(dir), DataDirLock::Result::Held);
    // Headless, and the window's front end (a build without one plays headless).
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> args = {"--data-dir", dir.string(), "--seconds", "1"};
        if (headless) args.insert(args.begin(), "--headless");
        platform::LogCapture log;
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(args, out, err), 2);
        EXPECT_EQ(log.Texts(platform::LogLevel::Error),
                  std::vector<std::string>{InUseLine(dir, std::to_string(::getpid()))});
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(platform::Prefs::IsOpen());
        EXPECT_FALSE(platform::SaveKit::IsOpen());
        EXPECT_TRUE(storage_test::ReadBytes(dir / platform::Prefs::kFileName) == before);
        EXPECT_FALSE(fs::exists(dir / platform::SaveKit::kFileName));
    }

    // Once the other launch has quit, the folder is free; a launch lets go of it at its end.
    running.Release();
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--data-dir", dir.string(), "--seconds", "0.1"}, out, err),
              0);
    EXPECT_NE(out.str().find("dinogame: store committed, bye"), std::string::npos) << out.str();
    EXPECT_EQ(running.Acquire(dir), DataDirLock::Result::Held);
}

// A launch of the built game with its standard output and error read through pipes.
struct Launch {
    pid_t pid = -1;
    int fds[2] = {-1, -1};  // its stdout and stderr
    std::string text[2];

    explicit Launch(const std::vector<std::string>& args) {
        int o[2], e[2];
        if (::pipe2(o, O_CLOEXEC) != 0 || ::pipe2(e, O_CLOEXEC) != 0) return;
        std::vector<std::string> argv = {DG_DINOGAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** v = environ; *v; ++v)
            if (std::strncmp(*v, "DISPLAY=", 8) != 0) envp.push_back(*v);  // never a window here
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, o[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, e[1], STDERR_FILENO);
        if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(o[1]);
        ::close(e[1]);
        fds[0] = o[0];
        fds[1] = e[0];
    }
    ~Launch() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    const std::string& out() const { return text[0]; }
    const std::string& err() const { return text[1]; }

    // Reads both pipes (so the game never blocks on a full one) until `line` shows on stream
    // (0 stdout, 1 stderr; true), or until both end when line is empty, or a minute of silence.
    bool ReadUntil(int stream, const std::string& line = {}) {
        while (line.empty() || text[stream].find(line) == std::string::npos) {
            pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
            if (fds[0] < 0 && fds[1] < 0) return line.empty();
            if (::poll(p, 2, 60'000) <= 0) return false;
            for (int i = 0; i < 2; ++i) {
                if (fds[i] < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[4096];
                const ssize_t n = ::read(fds[i], buf, sizeof buf);
                if (n > 0) {
                    text[i].append(buf, static_cast<size_t>(n));
                } else {
                    ::close(fds[i]);
                    fds[i] = -1;
                }
            }
        }
        return true;
    }

    // The exit status once it has ended, or -1 when it did not exit normally.
    int Wait() {
        ReadUntil(0);
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, 0);
        pid = -1;
        return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(DataFolderLockTest, TwoLaunchesOfTheGameOnOneFolder) {
    storage_test::TempDir tmp;
    const std::string dir = tmp.Path().string();
    Launch first({"--headless", "--data-dir", dir, "--runs", "10000", "--seconds", "100000"});
    ASSERT_GT(first.pid, 0);
    // Logged (unbuffered) once the folder is held, as its stores open.
    ASSERT_TRUE(first.ReadUntil(1, "Storage: " + dir + "/prefs.db not found")) << first.err();

    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> args = {"--data-dir", dir};
        if (headless) args.insert(args.begin(), "--headless");
        Launch second(args);
        ASSERT_GT(second.pid, 0);
        EXPECT_EQ(second.Wait(), 2) << second.err();
        EXPECT_EQ(second.out(), "");
        EXPECT_NE(second.err().find("[error] " + InUseLine(dir, std::to_string(first.pid)) + "\n"),
                  std::string::npos)
            << second.err();
    }

    // The first plays on and quits as a player's SIGTERM asks, committing its store.
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.err();
    EXPECT_NE(first.out().find("dinogame: store committed, bye\n"), std::string::npos)
        << first.out();
}

}  // namespace
