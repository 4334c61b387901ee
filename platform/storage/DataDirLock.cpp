#include "platform/storage/DataDirLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// The decimal process id at the start of the file, or empty.
std::string ReadHolder(int fd) {
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string out;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) out += text[i];
    return out;
}

}  // namespace

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir) {
    Release();
    holder_.clear();
    error_.clear();
    const std::filesystem::path file = dir / kFileName;
    // Never through a link: the file is rewritten with our process id.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    const int openErrno = errno;
    const bool writable = fd >= 0;
    // In a folder we cannot write, a lock file left there still serves for reading.
    if (fd < 0 && (openErrno == EACCES || openErrno == EROFS || openErrno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        error_ = "cannot open " + file.string() + ": " + std::strerror(openErrno);
        return Result::Unguarded;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK)
            holder_ = ReadHolder(fd);
        else
            error_ = "cannot lock " + file.string() + ": " + std::strerror(e);
        ::close(fd);
        return e == EWOULDBLOCK ? Result::InUse : Result::Unguarded;
    }
    // Only for the message a second launch shows (a failed write costs nothing else).
    if (writable && ::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Held;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock; the file stays, so no other launch can race on its name
    fd_ = -1;
}

}  // namespace platform
