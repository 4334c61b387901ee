#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Runner.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "state/FinancialManager.hpp"
#include "state/WalletSettings.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("dinogame-runner-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(RunnerTest, ParsesOptionsAndRejectsBadOnes) {
    app::Options o;
    EXPECT_EQ(app::ParseArgs(
                  {"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--seed", "7"}, o),
              std::nullopt);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.seed, 7u);
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Bad& b :
         {Bad{{"--seconds"}, "--seconds needs a value"},
          Bad{{"--seconds", "abc"}, "bad --seconds: abc"},
          Bad{{"--seconds", "-1"}, "bad --seconds: -1"},
          Bad{{"--frame-time", "0"}, "bad --frame-time: 0"},
          Bad{{"--seed", "1x"}, "bad --seed: 1x"}, Bad{{"--fly"}, "unknown option --fly"}}) {
        app::Options x;
        EXPECT_EQ(app::ParseArgs(b.args, x), b.error);
    }
}

TEST(RunnerTest, RunsTheMainSceneAndKeepsTheBalancesItLoaded) {
    TempDir dir;
    // A balance stored by an earlier run, in the wallet's stored form.
    std::filesystem::create_directories(dir.path);
    platform::Prefs::Open(dir.path / platform::Prefs::kFileName);
    const auto key = game::WalletSettings::Current().encryptionKey;
    platform::Prefs::SetString(game::FinancialManager::CoinsKey,
                               game::FinancialManager::Encrypt("1250", key));
    platform::Prefs::Close();

    app::Options o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.path;
    std::ostringstream out;
    EXPECT_EQ(app::Run(o, out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("dinogame: loaded scene 1 (Main)"), std::string::npos) << text;
    EXPECT_NE(text.find("dinogame: ran 60 frames, 1.00 simulated seconds"), std::string::npos)
        << text;
    EXPECT_NE(text.find("wallet: 1250 coins, 0 gems (labels \"1,250\" and \"0\")"),
              std::string::npos)
        << text;

    // The wallet saved both balances when the scene closed.
    platform::Prefs::Open(dir.path / platform::Prefs::kFileName);
    EXPECT_EQ(game::FinancialManager::Decrypt(
                  platform::Prefs::GetString(game::FinancialManager::CoinsKey), key),
              "1250");
    EXPECT_TRUE(platform::Prefs::HasKey(game::FinancialManager::GemsKey));
    platform::Prefs::Close();
}

TEST(RunnerTest, AMalformedSettingsFileIsLoggedAndTheDefaultsHold) {
    TempDir dir;
    std::filesystem::create_directories(dir.path);
    std::ofstream(dir.path / "settings.json") << "{ not json";
    app::Options o;
    o.headless = true;
    o.seconds = 0.1f;
    o.dataDir = dir.path;
    platform::LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(app::Run(o, out), 0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "The settings file " + (dir.path / "settings.json").string() +
                                 " is not a JSON object; using defaults."));
    EXPECT_EQ(game::WalletSettings::Current().encryptionKey,
              game::WalletSettings::kBuiltInEncryptionKey);
}

TEST(RunnerTest, AStoreThatCannotBeWrittenIsReportedAndTheRunFails) {
    for (std::string_view name : {platform::Prefs::kFileName, platform::SaveKit::kFileName}) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::filesystem::create_directories(dir.path);
        const auto file = dir.path / name;
        storage_test::MakeWriteProtectedStore(file, "kept", 1);
        app::Options o;
        o.headless = true;
        o.seconds = 0.1;
        o.dataDir = dir.path;
        platform::LogCapture log;
        std::ostringstream out;
        EXPECT_EQ(app::Run(o, out), 1);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 "dinogame: " + file.string() +
                                     " is not committed; changes of this run to it are lost"));
        EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 2u);  // the open and the end
        const std::string text = out.str();
        EXPECT_NE(text.find("dinogame: store not committed, bye"), std::string::npos) << text;
        EXPECT_EQ(text.find("store committed"), std::string::npos) << text;
    }
}

}  // namespace
