// The headless main job plays a whole run: the meter drains, the dinosaur dies, the countdown
// runs out and the results are printed; the same seed prints the same run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Runner.hpp"
#include "data/DinosaurTables.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace {

constexpr float kFrame = 1.f / 64.f;  // adds up exactly: clocks reach whole seconds on a frame

struct Played {
    int code = -1;
    std::string text;
    bool Has(const std::string& line) const { return text.find(line + "\n") != std::string::npos; }
};

class HeadlessRunTest : public ::testing::Test {
  protected:
    HeadlessRunTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("dinogame-headless-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir_);
    }
    ~HeadlessRunTest() override { std::filesystem::remove_all(dir_); }

    // A run from an empty store (unless one was stored first).
    Played Play(app::Options o, bool fresh = true) {
        if (fresh) std::filesystem::remove_all(dir_);
        o.headless = true;
        o.dataDir = dir_;
        std::ostringstream out;
        Played r;
        r.code = app::Run(o, out);
        r.text = out.str();
        return r;
    }
    void Store(const std::string& key, int value) {
        std::filesystem::create_directories(dir_);
        platform::Prefs::Open(dir_ / platform::Prefs::kFileName);
        platform::Prefs::SetInt(key, value);
        platform::Prefs::Close();
    }

    std::filesystem::path dir_;
};

// The survival clock's text: two-digit minutes and seconds, or the seconds alone under a minute.
std::string Clock(int seconds) {
    char text[16];
    if (seconds >= 60)
        std::snprintf(text, sizeof text, "%02d %02d", seconds / 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d", seconds);
    return text;
}

// 5 under a minute, then 10 for every whole minute.
int Bonus(int seconds) {
    return seconds > 0 && seconds < 60 ? 5 : seconds / 60 * 10;
}

std::string Quoted(const std::string& what, const std::string& value) {
    return "results: " + what + " \"" + value + "\"";
}

TEST_F(HeadlessRunTest, PlaysToTheResultsAndTheSameSeedPrintsTheSameRun) {
    app::Options o;
    o.frameTime = kFrame;
    o.seed = 7;
    const Played first = Play(o);
    ASSERT_EQ(first.code, 0) << first.text;

    // Dinosaur 0's meter starts at 100 and drains 1 a second: it dies after 100 s of play, all of
    // them survived; the 10 s countdown then hands over to the results. Frames: the menu's first,
    // the one that takes the press, 100 s of meter and 10 s of countdown.
    ASSERT_EQ(game::data::kMeterStart[0], 100.f);
    EXPECT_TRUE(first.Has("dinogame: playing dinosaur 0")) << first.text;
    EXPECT_TRUE(first.Has("dinogame: ran 7042 frames, 110.03 simulated seconds")) << first.text;
    EXPECT_TRUE(first.Has(Quoted("score", "0"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("survival time", "01 40"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("survival bonus", "10"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("coins collected", "0"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("artefact coins", "0"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("total coins", "10"))) << first.text;
    EXPECT_TRUE(first.Has(Quoted("kills", "0"))) << first.text;
    // The bonus is paid into the wallet at the hand-over; nothing else earns in this run.
    EXPECT_TRUE(first.Has("wallet: 10 coins, 0 gems (labels \"10\" and \"0\")")) << first.text;

    const Played second = Play(o);
    EXPECT_EQ(second.text, first.text);

    // The seed drives the autoplay: another one plays another run to the same end.
    o.seed = 8;
    const Played other = Play(o);
    EXPECT_TRUE(other.Has(Quoted("survival time", "01 40"))) << other.text;
    EXPECT_NE(other.text, first.text);
}

TEST_F(HeadlessRunTest, EveryDinosaurPlaysToItsResults) {
    for (int i = 0; i < game::data::kDinosaurCount; ++i) {
        SCOPED_TRACE("dinosaur " + std::to_string(i));
        app::Options o;
        o.frameTime = 1.f / 16.f;  // exact too, and fewer frames
        o.dinosaur = i;
        const Played r = Play(o);
        ASSERT_EQ(r.code, 0) << r.text;
        const int survived = static_cast<int>(game::data::kMeterStart[static_cast<size_t>(i)]);
        EXPECT_TRUE(r.Has("dinogame: playing dinosaur " + std::to_string(i))) << r.text;
        EXPECT_TRUE(r.Has(Quoted("survival time", Clock(survived)))) << r.text;
        EXPECT_TRUE(r.Has(Quoted("survival bonus", std::to_string(Bonus(survived))))) << r.text;
        EXPECT_TRUE(r.Has(Quoted("total coins", std::to_string(Bonus(survived))))) << r.text;
        // It walked: every step of the walk cycle counts towards the distance.
        const auto at = r.text.find("distance walked: ");
        ASSERT_NE(at, std::string::npos) << r.text;
        EXPECT_GT(std::stof(r.text.substr(at + 17)), 100.f) << r.text;
    }
}

TEST_F(HeadlessRunTest, PlaysTheStoredSelectionAndSurvivesABadOne) {
    Store(game::StringKeys::Key_PlayerSelected, 3);
    app::Options o;
    o.frameTime = 1.f / 16.f;
    Played r = Play(o, false);
    EXPECT_TRUE(r.Has("dinogame: playing dinosaur 3")) << r.text;
    EXPECT_TRUE(r.Has(Quoted("survival time", Clock(110)))) << r.text;

    // A selection no template is there for: nothing spawns, and the run still ends.
    Store(game::StringKeys::Key_PlayerSelected, 12);
    platform::LogCapture log;
    r = Play(o, false);
    EXPECT_EQ(r.code, 0) << r.text;
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error,
                     "PlayerSpawner: no camera template for dinosaur 12; nothing spawned."));
    EXPECT_TRUE(r.Has(Quoted("survival time", "01 40"))) << r.text;
}

TEST_F(HeadlessRunTest, SecondsCapTheRunBeforeItsResults) {
    app::Options o;
    o.seconds = 5;
    const Played r = Play(o);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.Has("dinogame: ran 300 frames, 5.00 simulated seconds")) << r.text;
    EXPECT_TRUE(r.Has("dinogame: the run had not ended; no results")) << r.text;
    EXPECT_EQ(r.text.find("results: "), std::string::npos) << r.text;
}

}  // namespace
