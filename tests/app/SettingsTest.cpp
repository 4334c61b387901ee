/*
 * Checks the way from a JSON settings file to the values the game runs with. LoadSettings reads
 * the file, drops what it can't use with a warning and returns a Settings; ApplySettings then puts
 * that into the static achievement identifiers and the current developer settings. Those outlast a
 * test, so the test that applies a file ends its changes by applying the defaults again. Warnings
 * are compared word for word, so rewording one in the loader breaks these tests.
 */
#include "data/Settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchievementSettings.hpp"
#include "run/AchivementManger.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"
#include "world/DeveloperSettings.hpp"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

const std::string kOtherKey = "111111111111111111111111111";

// A settings file that sets the wallet key, padded with spaces to exactly bytes.
std::string SettingsOfSize(size_t bytes) {
    std::string text = R"({"wallet": {"encryptionKey": ")" + kOtherKey + R"("}})";
    // JSON allows spaces after the closing brace, so the padding changes the size and not the
    // content. A size below the text's own length would cut the JSON short.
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
        // The cases share one path and leave a directory, a link or a large file there, so it is
        // cleared before the next is made. For a link, only the link itself is removed.
        fs::remove_all(file);
        c.make(file);
        LogCapture log;
        const game::data::Settings s = game::data::LoadSettings(file);
        EXPECT_EQ(s.walletEncryptionKey, "");
        // The wording depends on the case: a reason in brackets, such as the read error, follows
        // "Cannot read the settings file", while the size case reads "The settings file ... is
        // larger than 1 MiB".
        const std::string start = c.warning[0] == ' ' && c.warning[1] == '('
                                      ? "Cannot read the settings file "
                                      : "The settings file ";
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{start + file.string() + c.warning});
    }

    fs::remove_all(file);
    // The limit is inclusive: 1048576 bytes are read, while the case above, one byte more, is
    // refused.
    storage_test::WriteBytes(file, SettingsOfSize(1 << 20));  // the largest that is read
    LogCapture log;
    EXPECT_EQ(game::data::LoadSettings(file).walletEncryptionKey, kOtherKey);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(SettingsTest, TheGamesServiceIdentifiersAndTheTestWeaponComeFromTheFile) {
    storage_test::TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    storage_test::WriteBytes(file, R"({
        "achievements": {"BabyFeast": "CgkIdgEAIQ99999901", "leaderboardId": "CgkIdgEAIR99999901",
                         "AlphaEvolution": "", "NoSuchThing": "CgkIdgEAIQ99999902",
                         "ZapMaster": 5},
        "developer": {"testWeapon": true}})");
    LogCapture log;
    const game::data::Settings s = game::data::LoadSettings(file);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"settings: achievements.NoSuchThing names no achievement; "
                                        "ignored.",
                                        "settings: achievements.ZapMaster must be a string; "
                                        "ignored."}));
    // Five entries less the unknown name and the number leave three. The empty AlphaEvolution is
    // among them, because empty values are dropped only when the settings are applied.
    EXPECT_EQ(s.achievementIds.size(), 3u);
    EXPECT_TRUE(s.testWeapon);

    const game::AchievementSettings defaults;
    game::data::ApplySettings(s);
    // The game's named identifiers follow the settings in force; what the file left out or
    // gave empty keeps the built-in identifier.
    EXPECT_EQ(game::AchievementIds::BabyFeast, "CgkIdgEAIQ99999901");
    EXPECT_EQ(game::AchivementManger::leaderboardId, "CgkIdgEAIR99999901");
    EXPECT_EQ(game::AchievementIds::ZapMaster, defaults.ZapMaster);
    EXPECT_EQ(game::AchievementIds::AlphaEvolution, defaults.AlphaEvolution);
    // The capture opened before loading is still running, so it also holds what ApplySettings
    // logs.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Achievement settings: an empty identifier keeps "
                             "the current one (AlphaEvolution)."));
    EXPECT_TRUE(game::DeveloperSettings::Current().testWeapon);

    // A later launch without the file is back on the built-in values.
    game::data::ApplySettings(game::data::LoadSettings(dir.Path() / "none.json"));
    // Shows that applying defaults undoes an earlier file, and leaves the static values clean for
    // tests that run later.
    EXPECT_EQ(game::AchievementIds::BabyFeast, defaults.BabyFeast);
    EXPECT_EQ(game::AchivementManger::leaderboardId, defaults.leaderboardId);
    EXPECT_FALSE(game::DeveloperSettings::Current().testWeapon);

    // Groups of the wrong kind are refused as a whole.
    storage_test::WriteBytes(file, R"({"achievements": ["x"], "developer": {"testWeapon": 1}})");
    LogCapture wrong;
    // Only loaded, not applied, so the built-in values stay in force. The number 1 is not taken
    // for true.
    const game::data::Settings w = game::data::LoadSettings(file);
    EXPECT_TRUE(w.achievementIds.empty());
    EXPECT_FALSE(w.testWeapon);
    EXPECT_EQ(wrong.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "settings: achievements must be an object; ignored.",
                  "settings: developer.testWeapon must be true or false; ignored."}));
}

}  // namespace
