#include "data/Settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

const std::string kOtherKey = "111111111111111111111111111";

// A settings file that sets the wallet key, padded with spaces to exactly bytes.
std::string SettingsOfSize(size_t bytes) {
    std::string text = R"({"wallet": {"encryptionKey": ")" + kOtherKey + R"("}})";
    text.resize(bytes, ' ');
    return text;
}

TEST(SettingsTest, AFileThatCannotBeReadOrIsTooLargeIsRefusedWithAWarning) {
    storage_test::TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        std::string warning;  // after the file name
    };
    const Case cases[] = {
        {"directory", [](const fs::path& f) { fs::create_directory(f); },
         " (it is a directory); using defaults."},
        // Reading a process's own memory at offset 0 fails with an I/O error.
        {"read error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); },
         " (read error); using defaults."},
        {"over 1 MiB",
         [](const fs::path& f) { storage_test::WriteBytes(f, SettingsOfSize((1 << 20) + 1)); },
         " is larger than 1 MiB; using defaults."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make(file);
        LogCapture log;
        const game::data::Settings s = game::data::LoadSettings(file);
        EXPECT_EQ(s.walletEncryptionKey, "");
        const std::string start = c.warning[0] == ' ' && c.warning[1] == '('
                                      ? "Cannot read the settings file "
                                      : "The settings file ";
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{start + file.string() + c.warning});
    }

    fs::remove_all(file);
    storage_test::WriteBytes(file, SettingsOfSize(1 << 20));  // the largest that is read
    LogCapture log;
    EXPECT_EQ(game::data::LoadSettings(file).walletEncryptionKey, kOtherKey);
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
