/*
 * Drives the command-line runner inside the test process, from the parsing of arguments to the
 * exit status, the printed report and the files left behind. ParseArgs hands back an error text or
 * nothing, Main turns such an error into a message on the error stream, and Run checks its options
 * again before it simulates. Runs that simulate get a data directory of their own, because the
 * stores and settings are read from there. The stores are opened and closed through static calls,
 * so a test that seeds one closes it before Run and reopens it afterwards to look at the result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/Runner.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "state/FinancialManager.hpp"
#include "state/WalletSettings.hpp"
#include "tests/platform/storage/StorageTestUtil.hpp"

namespace {

// A data directory path for one test in one process. The directory itself is not created here, so
// a test that puts files in it first calls create_directories.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The name joins the process id and the running test's name, which keeps parallel test
        // processes apart. current_test_info() is null outside a running test, so build a TempDir
        // inside a test body.
        path = std::filesystem::temp_directory_path() /
               ("dinogame-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed process can leave its directory behind, and a later one may get the same id;
        // old stores would then change the balances or the log lines expected here.
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(RunnerTest, ParsesOptionsAndRejectsBadOnes) {
    app::Options o;
    EXPECT_EQ(o.seconds, std::nullopt);  // until the results
    // With no length set, the frame count falls back to the cap, so a run that waits for the
    // results is still bounded.
    EXPECT_EQ(app::FrameCount(o), app::kMaxFrames);
    EXPECT_EQ(app::ParseArgs({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--seed",
                              "7", "--dinosaur", "11", "--hunt-seconds", "30", "--runs", "4"},
                             o),
              std::nullopt);
    EXPECT_EQ(o.huntSeconds, 30.0);
    EXPECT_EQ(o.runs, 4);
    EXPECT_EQ(app::Options{}.runs, 1);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dinosaur, 11);
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string frameRange = " (must be from 0.001 to 1/3 of a second)";
    const std::string tooLong = " (more than 10000000 frames at this frame time)";
    // Each message is compared whole. Text that is not a finite number gives the bare message for
    // --seconds and --frame-time, while a number out of range also gets its bounds. The length
    // limit depends on both options: 10001 s at 0.001 s a frame is 10,001,000 frames, over the
    // 10,000,000 allowed.
    for (const Bad& b : {
             Bad{{"--seconds"}, "--seconds needs a value"},
             Bad{{"--seconds", "abc"}, "bad --seconds: abc"},
             Bad{{"--seconds", "nan"}, "bad --seconds: nan"},
             Bad{{"--seconds", "inf"}, "bad --seconds: inf"},
             Bad{{"--seconds", "1e999"}, "bad --seconds: 1e999"},
             Bad{{"--seconds", "-1"}, "bad --seconds: -1 (must be 0 or more)"},
             Bad{{"--seconds", "1e30"}, "bad --seconds: 1e30" + tooLong},
             Bad{{"--seconds", "3e38"}, "bad --seconds: 3e38" + tooLong},
             Bad{{"--seconds", "10001", "--frame-time", "0.001"}, "bad --seconds: 10001" + tooLong},
             Bad{{"--frame-time", "0"}, "bad --frame-time: 0" + frameRange},
             Bad{{"--frame-time", "-0.01"}, "bad --frame-time: -0.01" + frameRange},
             Bad{{"--frame-time", "1e-30"}, "bad --frame-time: 1e-30" + frameRange},
             Bad{{"--frame-time", "0.0009"}, "bad --frame-time: 0.0009" + frameRange},
             Bad{{"--frame-time", "0.334"}, "bad --frame-time: 0.334" + frameRange},
             Bad{{"--frame-time", "1"}, "bad --frame-time: 1" + frameRange},
             Bad{{"--frame-time", "nan"}, "bad --frame-time: nan"},
             Bad{{"--frame-time", "0.02s"}, "bad --frame-time: 0.02s"},
             Bad{{"--seed", "1x"}, "bad --seed: 1x"},
             Bad{{"--dinosaur"}, "--dinosaur needs a value"},
             Bad{{"--dinosaur", "x"}, "bad --dinosaur: x"},
             Bad{{"--dinosaur", "1.5"}, "bad --dinosaur: 1.5"},
             Bad{{"--dinosaur", "12"}, "bad --dinosaur: 12 (must be from 0 to 11)"},
             Bad{{"--dinosaur", "-1"}, "bad --dinosaur: -1 (must be from 0 to 11)"},
             Bad{{"--hunt-seconds"}, "--hunt-seconds needs a value"},
             Bad{{"--hunt-seconds", "-2"}, "bad --hunt-seconds: -2 (must be 0 or more)"},
             Bad{{"--hunt-seconds", "inf"}, "bad --hunt-seconds: inf (must be 0 or more)"},
             Bad{{"--runs"}, "--runs needs a value"},
             Bad{{"--runs", "two"}, "bad --runs: two"},
             Bad{{"--runs", "0"}, "bad --runs: 0 (must be from 1 to 10000)"},
             Bad{{"--runs", "-3"}, "bad --runs: -3 (must be from 1 to 10000)"},
             Bad{{"--runs", "10001"}, "bad --runs: 10001 (must be from 1 to 10000)"},
             Bad{{"--fly"}, "unknown option --fly"},
         }) {
        // Fresh options for each case, so that a frame time parsed in one cannot shift the frame
        // limit of the next.
        app::Options x;
        EXPECT_EQ(app::ParseArgs(b.args, x), b.error);
    }
    // The bounds themselves are honoured.
    app::Options edge;
    // 10000 s at 0.001 s is exactly the cap, and the cap is still accepted.
    EXPECT_EQ(app::ParseArgs({"--frame-time", "0.001", "--seconds", "10000"}, edge), std::nullopt);
    EXPECT_EQ(app::FrameCount(edge), app::kMaxFrames);
    // 0.3333333333 rounds to the same float as 1/3. That float lies slightly above 1/3, so 5 s
    // divided by it falls just short of 15; cutting off the fraction would give 14 frames.
    EXPECT_EQ(app::ParseArgs({"--frame-time", "0.3333333333", "--seconds", "5"}, edge),
              std::nullopt);
    EXPECT_EQ(edge.frameTime, app::kMaxFrameTime);
    EXPECT_EQ(app::FrameCount(edge), 15u);
}

TEST(RunnerTest, BadArgumentsExitWithStatus2AndAMessage) {
    // The checks below read args[1] as the option and args[2] as its value, so a new case must
    // keep --headless first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--seconds", "1e30"},
          {"--headless", "--dinosaur", "12"},
          {"--headless", "--frame-time", "1e-30"},
          {"--headless", "--frame-time", "1"},
          {"--headless", "--seconds", "nan"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(args, out, err), 2) << args[2];
        // rfind with position 0 matches at the start only, which leaves the bounds that follow the
        // value unchecked here.
        EXPECT_EQ(err.str().rfind("dinogame: bad " + args[1] + ": " + args[2], 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // Options built in code are held to the same bounds.
    app::Options o;
    o.headless = true;
    o.frameTime = 1;
    // Run takes no error stream; it reports bad options through the log, so the messages are
    // captured there.
    platform::LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(app::Run(o, out), 2);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              std::vector<std::string>{
                  "dinogame: bad frame time 1 (must be from 0.001 to 1/3 of a second)"});
    // Each bad value is put right before the next is set, so that the refusal can come from the
    // new one alone.
    o.frameTime = 1.f / 60.f;
    o.dinosaur = -1;
    EXPECT_EQ(app::Run(o, out), 2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "dinogame: bad dinosaur -1 (must be from 0 to 11)"));
    o.dinosaur.reset();
    o.runs = 0;
    EXPECT_EQ(app::Run(o, out), 2);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "dinogame: bad runs 0 (must be from 1 to 10000)"));
}

TEST(RunnerTest, ReportsTheSecondsReallySimulated) {
    struct Case {
        double seconds;
        float frameTime;
        const char* line;
    };
    // The frame count is the nearest whole number, and the report multiplies it back. 1 s at 0.3 s
    // is 3.33 frames, so 3 are run and 0.90 s is reported, not the 1 s asked for.
    for (const Case& c : {Case{5, app::kMaxFrameTime, "ran 15 frames, 5.00 simulated seconds"},
                          Case{1, 0.3f, "ran 3 frames, 0.90 simulated seconds"},
                          Case{0.01, 0.001f, "ran 10 frames, 0.01 simulated seconds"}}) {
        TempDir dir;
        app::Options o;
        o.headless = true;
        o.seconds = c.seconds;
        o.frameTime = c.frameTime;
        o.dataDir = dir.path;
        std::ostringstream out;
        EXPECT_EQ(app::Run(o, out), 0);
        EXPECT_NE(out.str().find(std::string("dinogame: ") + c.line), std::string::npos)
            << out.str();
    }
}

TEST(RunnerTest, RunsTheMainSceneAndKeepsTheBalancesItLoaded) {
    TempDir dir;
    // A balance stored by an earlier run, in the wallet's stored form.
    std::filesystem::create_directories(dir.path);
    platform::Prefs::Open(dir.path / platform::Prefs::kFileName);
    // The same key encrypts the seeded balance and decrypts the saved one at the end.
    const auto key = game::WalletSettings::Current().encryptionKey;
    platform::Prefs::SetString(game::FinancialManager::CoinsKey,
                               game::FinancialManager::Encrypt("1250", key));
    // Today's daily reward already claimed: the menu pays nothing into the wallet.
    platform::Prefs::SetInt("LastReward", 1);
    platform::Prefs::SetString("LastRewardTime", platform::LocalClock::SystemNow().ToIso8601());
    platform::Prefs::Close();

    // The loader's 5 s, then a second of the main scene's menu.
    app::Options o;
    o.headless = true;
    // At 60 frames a second this makes the 360 frames expected below.
    o.seconds = 6;
    o.dataDir = dir.path;
    std::ostringstream out;
    EXPECT_EQ(app::Run(o, out), 0);
    const std::string text = out.str();
    const size_t loader = text.find("dinogame: loaded scene 0 (Loader)\n");
    ASSERT_NE(loader, std::string::npos) << text;
    // The search starts at the loader's line, so the main scene counts only if it was loaded after
    // it.
    EXPECT_NE(text.find("dinogame: loaded scene 1 (Main)\n", loader), std::string::npos) << text;
    EXPECT_NE(text.find("dinogame: ran 360 frames, 6.00 simulated seconds"), std::string::npos)
        << text;
    EXPECT_NE(text.find("wallet: 1250 coins, 0 gems (labels \"1,250\" and \"0\")"),
              std::string::npos)
        << text;

    // The wallet saved both balances when the scene closed.
    platform::Prefs::Open(dir.path / platform::Prefs::kFileName);
    EXPECT_EQ(game::FinancialManager::Decrypt(
                  platform::Prefs::GetString(game::FinancialManager::CoinsKey), key),
              "1250");
    // The test stored no gems, so this key can exist only because the run saved it, even with a
    // balance of 0.
    EXPECT_TRUE(platform::Prefs::HasKey(game::FinancialManager::GemsKey));
    platform::Prefs::Close();
}

TEST(RunnerTest, AMalformedSettingsFileIsLoggedAndTheDefaultsHold) {
    TempDir dir;
    std::filesystem::create_directories(dir.path);
    // The temporary stream closes at the end of the statement, so the text is on disk before Run
    // reads it.
    std::ofstream(dir.path / "settings.json") << "{ not json";
    app::Options o;
    o.headless = true;
    o.seconds = 0.1;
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
    // Each store is protected in turn while the other stays writable: one failed store is enough
    // to fail the run.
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
        // Status 1 marks a run that took place but lost its changes; 2 is kept for refused
        // options.
        EXPECT_EQ(app::Run(o, out), 1);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 "dinogame: " + file.string() +
                                     " is not committed; changes of this run to it are lost"));
        EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 2u);  // the open and the end
        const std::string text = out.str();
        EXPECT_NE(text.find("dinogame: store not committed, bye"), std::string::npos) << text;
        // The success wording is not part of "store not committed", so this search finds nothing
        // unless success was reported too.
        EXPECT_EQ(text.find("store committed"), std::string::npos) << text;
    }
}

}  // namespace
