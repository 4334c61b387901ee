// The headless main job plays a whole run: the autoplay hunts (eats prey, kills enemies, picks
// up artefacts), the meter runs out, the countdown ends and the results are printed with figures
// that follow the game's rules; the same seed prints the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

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
    // The text after `prefix` on the first line that starts with it; empty when none does.
    std::string After(const std::string& prefix) const {
        const size_t at = text.find("\n" + prefix);
        if (at == std::string::npos) return {};
        const size_t from = at + 1 + prefix.size();
        return text.substr(from, text.find('\n', from) - from);
    }
    // A results line's quoted figure, separators dropped; -1 when missing.
    int Figure(const std::string& what) const {
        std::string v = After("results: " + what + " \"");
        if (v.empty()) return -1;
        v = v.substr(0, v.find('"'));
        std::erase(v, ',');
        return std::stoi(v);
    }
};

class HeadlessRunTest : public ::testing::Test {
  protected:
    HeadlessRunTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("dinogame-headless-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)))) {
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

// The survival clock's text back in seconds: two-digit minutes and seconds, or the seconds alone
// under a minute.
int Seconds(const std::string& clock) {
    int m = 0, s = 0;
    if (std::sscanf(clock.c_str(), "%d %d", &m, &s) == 2) return m * 60 + s;
    return m;
}

// 5 under a minute, then 10 for every whole minute.
int Bonus(int seconds) {
    return seconds > 0 && seconds < 60 ? 5 : seconds / 60 * 10;
}

struct Results {
    int score, survival, bonus, coins, artefactCoins, total, kills, gems;
};

// What the daily reward paid on the way through the menu: coins and gems of its line.
std::pair<int, int> DailyPaid(const Played& r) {
    const std::string line = r.After("daily reward: ");
    int coins = 0, gems = 0;
    for (size_t at = line.find("claimed, "); at != std::string::npos;
         at = line.find("claimed, ", at + 1)) {
        int n = 0;
        char unit[8] = {};
        if (std::sscanf(line.c_str() + at, "claimed, %d %7s", &n, unit) != 2) continue;
        (std::string(unit).rfind("gem", 0) == 0 ? gems : coins) += n;
    }
    return {coins, gems};
}

// The results panel's figures, held to the rules that make them: every kill pays 100 to 299
// coins (a gem dinosaur a gem instead) and scores at least 100; every artefact scores 1000 and
// pays its 50, 100 or 150 coins; the survival bonus follows the clock; the total adds them up
// and, with the daily reward claimed in the menu, is what a fresh wallet holds after the run.
Results ExpectTheRules(const Played& r) {
    Results f{};
    f.score = r.Figure("score");
    f.survival = Seconds(r.After("results: survival time \""));
    f.bonus = r.Figure("survival bonus");
    f.coins = r.Figure("coins collected");
    f.artefactCoins = r.Figure("artefact coins");
    f.total = r.Figure("total coins");
    f.kills = r.Figure("kills");
    EXPECT_GE(f.kills, 0) << r.text;
    EXPECT_EQ(f.bonus, Bonus(f.survival)) << r.text;
    EXPECT_EQ(f.total, f.coins + f.artefactCoins + f.bonus) << r.text;
    EXPECT_EQ(f.artefactCoins % 50, 0) << r.text;
    EXPECT_GE(f.score, 100 * f.kills + (f.artefactCoins > 0 ? 1000 : 0)) << r.text;
    int wallet = -1;
    f.gems = -1;
    EXPECT_EQ(std::sscanf(r.After("wallet: ").c_str(), "%d coins, %d gems", &wallet, &f.gems), 2)
        << r.text;
    const auto [dailyCoins, dailyGems] = DailyPaid(r);
    EXPECT_EQ(wallet, f.total + dailyCoins) << r.text;
    // Gem dinosaurs are the kills that paid a gem.
    f.gems -= dailyGems;
    EXPECT_LE(f.gems, f.kills) << r.text;
    EXPECT_GE(f.coins, 100 * (f.kills - f.gems)) << r.text;
    EXPECT_LE(f.coins, 299 * (f.kills - f.gems)) << r.text;
    return f;
}

TEST_F(HeadlessRunTest, HuntsToTheResultsAndTheSameSeedPrintsTheSameRun) {
    app::Options o;
    o.frameTime = kFrame;
    o.seed = 7;
    o.huntSeconds = 40;
    const Played first = Play(o);
    ASSERT_EQ(first.code, 0) << first.text;
    EXPECT_TRUE(first.Has("dinogame: playing dinosaur 0")) << first.text;
    const Results f = ExpectTheRules(first);
    // It hunted: kills that paid, and a run the meals made longer than the meter alone.
    EXPECT_GT(f.kills, 0) << first.text;
    EXPECT_GT(f.coins, 0) << first.text;
    EXPECT_GT(f.survival, static_cast<int>(game::data::kMeterStart[0])) << first.text;
    // The achievements went to the signed-in games service.
    const std::string service = first.After("games service: ");
    EXPECT_EQ(service.rfind("signed in, ", 0), 0u) << first.text;
    int reports = 0, accepted = 0;
    ASSERT_EQ(std::sscanf(service.c_str(), "signed in, %d achievement reports (%d accepted)",
                          &reports, &accepted),
              2)
        << service;
    EXPECT_GT(accepted, 0) << first.text;
    EXPECT_NE(first.text.find("games service: achievement "), std::string::npos) << first.text;

    const Played second = Play(o);
    EXPECT_EQ(second.text, first.text);

    // The seed drives the game and the autoplay: another one plays another run, by the same
    // rules.
    o.seed = 8;
    const Played other = Play(o);
    EXPECT_NE(other.text, first.text);
    ExpectTheRules(other);
}

class EveryDinosaursRun : public HeadlessRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryDinosaursRun, HuntsItsLevelToTheResults) {
    const int i = GetParam();
    app::Options o;
    o.frameTime = 1.f / 16.f;  // exact too, and fewer frames
    o.dinosaur = i;
    o.huntSeconds = 15;
    // Past the first run's tutorial: the level is what is played here.
    std::filesystem::remove_all(dir_);
    Store("TutorialCompleted", 1);
    const Played r = Play(o, false);
    ASSERT_EQ(r.code, 0) << r.text;
    // A locked one is borrowed in the garage through the rewarded ad.
    EXPECT_TRUE(r.Has("dinogame: playing dinosaur " + std::to_string(i))) << r.text;
    EXPECT_EQ(r.Has("dinogame: borrowing dinosaur " + std::to_string(i) + " for a run"), i > 0)
        << r.text;
    ASSERT_NE(r.Figure("kills"), -1) << r.text;
    const Results f = ExpectTheRules(r);
    // The meals add to the meter and the predators' bites take from it: the clock ran, whatever
    // the balance.
    EXPECT_GT(f.survival, 0) << r.text;
    // It walked: every step of the walk cycle counts towards the distance.
    const std::string walked = r.After("distance walked: ");
    ASSERT_FALSE(walked.empty()) << r.text;
    EXPECT_GT(std::stof(walked), 100.f) << r.text;
}

INSTANTIATE_TEST_SUITE_P(Dinosaurs, EveryDinosaursRun, ::testing::Range(0, 12));

// The garage shows the stored selection and the thumb plays it (borrowed when it is locked); a
// stored selection that is no dinosaur is refused, logged, and dinosaur 0 plays.
TEST_F(HeadlessRunTest, PlaysTheStoredSelectionAndRefusesABadOne) {
    Store("TutorialCompleted", 1);
    Store(game::StringKeys::Key_PlayerSelected, 3);
    app::Options o;
    o.frameTime = 1.f / 16.f;
    o.huntSeconds = 0;
    Played r = Play(o, false);
    EXPECT_TRUE(r.Has("dinogame: playing dinosaur 3")) << r.text;
    ExpectTheRules(r);

    for (const int bad : {12, -1}) {
        Store(game::StringKeys::Key_PlayerSelected, bad);
        platform::LogCapture log;
        r = Play(o, false);
        EXPECT_EQ(r.code, 0) << r.text;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 "The stored selected dinosaur " + std::to_string(bad) +
                                     " is not a dinosaur index; dinosaur 0 is used."))
            << bad;
        EXPECT_TRUE(r.Has("dinogame: playing dinosaur 0")) << r.text;
        EXPECT_NE(r.Figure("kills"), -1) << r.text;
    }
}

// Runs in a row, each from the loader through the menu and the garage and back to the loader, each
// scene freshly built from the store: the wallet carries over from run to run.
TEST_F(HeadlessRunTest, RunsInARowGoThroughTheLoaderAndCarryTheWallet) {
    Store("TutorialCompleted", 1);  // the meter runs from the first frame
    app::Options o;
    o.frameTime = 1.f / 16.f;
    o.huntSeconds = 20;
    o.runs = 3;
    const Played r = Play(o, false);
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_TRUE(r.Has("dinogame: 3 of 3 runs played")) << r.text;
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = r.text.find(line + "\n"); at != std::string::npos;
             at = r.text.find(line + "\n", at + 1))
            ++n;
        return n;
    };
    // The start and each run's way back reach the loader; each run has its own main scene.
    EXPECT_EQ(count("dinogame: loaded scene 0 (Loader)"), 4u) << r.text;
    EXPECT_EQ(count("dinogame: loaded scene 1 (Main)"), 3u) << r.text;
    // In order: each run's results and the wallet after it, which adds that run's total.
    int wallet = 0;
    size_t at = 0;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        at = r.text.find("dinogame: run " + std::to_string(run) + " of 3\n", at);
        ASSERT_NE(at, std::string::npos) << r.text;
        const size_t totalAt = r.text.find("results: total coins \"", at);
        const size_t walletAt = r.text.find("\nwallet: ", at);
        ASSERT_NE(totalAt, std::string::npos);
        ASSERT_NE(walletAt, std::string::npos);
        int total = -1, coins = -1;
        ASSERT_EQ(std::sscanf(r.text.c_str() + totalAt, "results: total coins \"%d", &total), 1);
        ASSERT_EQ(std::sscanf(r.text.c_str() + walletAt, "\nwallet: %d", &coins), 1);
        // The first visit to the menu claims the day's prize.
        const int daily = run == 1 ? DailyPaid(r).first : 0;
        EXPECT_EQ(coins, wallet + total + daily) << r.text;
        wallet = coins;
        at = walletAt;
    }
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
