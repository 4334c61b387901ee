// Keeps a second launch off a data folder that one launch is using.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// An advisory lock (flock) on a file in the data folder, held until Release or destruction. The
// kernel drops it when the process ends, however it ends, so a killed launch never leaves the
// folder locked. Two holders in one process exclude each other too.
class DataDirLock {
  public:
    static constexpr std::string_view kFileName = "dinogame.lock";

    enum class Result {
        Held,       // this process has the folder
        InUse,      // another holder has it; holder() names its process when it wrote one
        Unguarded,  // no lock could be taken (a read-only folder, no lock support); error() says
                    // why
    };

    DataDirLock() = default;
    ~DataDirLock() { Release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock on dir without waiting; releases one held before.
    Result Acquire(const std::filesystem::path& dir);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // The process id the holder wrote into the file, or empty when none could be read.
    const std::string& holder() const { return holder_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string holder_;
    std::string error_;
};

}  // namespace platform
