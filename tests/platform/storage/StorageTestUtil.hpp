// Helpers for the storage tests: a fresh temporary folder, file bytes, logged lines.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
