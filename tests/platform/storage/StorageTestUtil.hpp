// Helpers for the storage tests: a fresh temporary folder, file bytes, logged lines.
#pragma once

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"

namespace storage_test {

// A fresh temporary folder, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dg-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes file a store holding key = value whose header then names a write version SQLite does
// not know (byte 18): the file opens and reads, but every write is refused. Returns its bytes.
inline std::string MakeWriteProtectedStore(const std::filesystem::path& file, const char* key,
                                           int value) {
    {
        platform::PreferencesStore s(file);
        s.SetInt(key, value);
    }
    std::string bytes = ReadBytes(file);
    if (bytes.size() > 18) bytes[18] = 7;
    WriteBytes(file, bytes);
    return bytes;
}

// Runs fn in a child process that cannot write what only its owner may (as root, the child
// becomes nobody, for whom file modes count) and returns what fn returned; none when the child
// could not drop root or did not finish.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const std::string out = fn();
        const bool wrote = ::write(fds[1], out.data(), out.size()) == ssize_t(out.size());
        ::_exit(wrote ? 0 : 4);  // no test teardown in the child
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

// While it lives, stores opened by this process sleep through it: it counts the sleeps of the
// busy wait (without sleeping, so a wait of a second passes at once) and calls onSleep at each.
class CountingSleepVfs {
  public:
    CountingSleepVfs() {
        vfs_ = *sqlite3_vfs_find(nullptr);
        vfs_.zName = "counting-sleep";
        vfs_.xSleep = &Sleep;
        Self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountingSleepVfs() {
        sqlite3_vfs_unregister(&vfs_);
        Self() = nullptr;
    }
    CountingSleepVfs(const CountingSleepVfs&) = delete;
    CountingSleepVfs& operator=(const CountingSleepVfs&) = delete;

    int sleeps = 0;
    long long sleptMicroseconds = 0;  // what the waits would have slept
    std::function<void(int sleeps)> onSleep;

  private:
    static CountingSleepVfs*& Self() {
        static CountingSleepVfs* self = nullptr;
        return self;
    }
    static int Sleep(sqlite3_vfs*, int microseconds) {
        if (CountingSleepVfs* self = Self()) {
            ++self->sleeps;
            self->sleptMicroseconds += microseconds;
            if (self->onSleep) self->onSleep(self->sleeps);
        }
        return microseconds;
    }
    sqlite3_vfs vfs_{};
};

// Every captured line as "warning: text", so a mismatch prints readably.
inline std::vector<std::string> Logged(const platform::LogCapture& log) {
    std::vector<std::string> out;
    for (const platform::LogLine& l : log.Lines()) {
        const char* tag = l.level == platform::LogLevel::Info      ? "info: "
                          : l.level == platform::LogLevel::Warning ? "warning: "
                                                                   : "error: ";
        out.push_back(tag + l.text);
    }
    return out;
}

}  // namespace storage_test
