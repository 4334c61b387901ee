#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "run/AchievementIds.hpp"
#include "state/HashedStorageKey.hpp"
#include "tests/run/RunScene.hpp"

using game::AchievementIds;
using game::ResultManager;
using game::SurvialTimer;
using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;
using run_test::RunTest;
using Kind = platform::GamesService::RequestKind;

namespace {

TEST(SurvivalBonus, ByTime) {
    const std::pair<float, int> cases[] = {{0.f, 0},     {0.5f, 5},   {59.9f, 5},   {60.f, 10},
                                           {119.9f, 10}, {125.f, 20}, {600.f, 100}, {-3.f, 0}};
    for (auto [t, bonus] : cases) EXPECT_EQ(ResultManager::CalculateSurvivalBonus(t), bonus) << t;
}

TEST(SurvivalClock, Texts) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "00"},     {9.7f, "09"},      {59.99f, "59"},     {60.f, "01 00"},
        {75.4f, "01 15"}, {3599.f, "59 59"}, {6000.f, "100 00"}, {-1.f, "00"}};
    for (auto [t, text] : cases) EXPECT_EQ(SurvialTimer::ConvertToTimeString(t), text) << t;
}

// An hour of play at 60 frames a second reads as an hour: the clock, its text and its bonus.
TEST(SurvivalClock, AnHourOfFramesIsAnHour) {
    struct Closer {
        ~Closer() { Prefs::Close(); }
    } closer;  // after the world, whose HUD stores its cash when it goes
    testing_support::TestWorld tw(1.f / 60.f);
    Prefs::Open(tw.dataDir() / "prefs.db");
    testing_support::MakeObject("HUD").AddComponent<game::UIManager>();
    auto& clock = testing_support::MakeObject("Clock").AddComponent<SurvialTimer>();
    clock.isAchived = true;
    tw.Frames(60 * 3600);
    EXPECT_NEAR(clock.timer, 3600.f, 0.01f);
    EXPECT_EQ(ResultManager::CalculateSurvivalBonus(clock.timer), 600);
    // Set from outside (an added time), the clock goes on from there.
    clock.AddTime(-1800.f);
    tw.Frames(60 * 60);
    EXPECT_NEAR(clock.timer, 1860.f, 0.01f);
}

// Kills of 150 and 120 coins, an artefact of 40 and 75 s of survival.
TEST_F(RunTest, ResultsTextsAndTheBonusPaidOnce) {
    Build();
    Spawn();
    wallet->coins = 1000;
    results->UpdateCoins(150);
    results->UpdateKills(1);
    results->UpdateCoins(120);
    results->UpdateKills(1);
    results->artifactCoinsTotal += 40;  // as the artefact pick-up adds it
    results->UpdateArtifactCoinText();
    clock->timer = 75.f;
    clockText->text = SurvialTimer::ConvertToTimeString(75.f);
    LogCapture log;
    hud->GamplaytoResult();
    EXPECT_EQ(coinsText->text, "270");
    EXPECT_EQ(artefactText->text, "40");
    EXPECT_EQ(bonusText->text, "10");
    EXPECT_EQ(totalText->text, "320");
    EXPECT_EQ(killsText->text, "2");
    EXPECT_EQ(timeText->text, "01 15");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "10survival bonus is"));
    // The kill and artefact coins were paid when earned; the bonus is paid here, once.
    EXPECT_EQ(wallet->coins, 1010);
    EXPECT_EQ(coinsLabel->text, "1,010");
    results->PaySurvivalBonus();
    hud->GamplaytoResult();
    EXPECT_EQ(wallet->coins, 1010);
}

TEST_F(RunTest, ResultDoubleRewardButton) {
    Build();
    results->ResulbuttoN(true);
    EXPECT_TRUE(results->ResulDoubleRewardButton->activeSelf());
    results->ResulbuttoN(false);
    EXPECT_FALSE(results->ResulDoubleRewardButton->activeSelf());
}

// Best score 500: an equal score stores and reports nothing, a higher one both.
TEST_F(RunTest, BestScoreIsStoredOnlyWhenBeaten) {
    const std::string key = game::HashedStorageKey("HighKey");
    Prefs::SetInt(key, 500);
    Build();
    EXPECT_EQ(score->HighScore, 500);
    score->Score = 500;
    score->CheckForHighScore();
    EXPECT_EQ(Reports(Kind::Score), 0u);
    EXPECT_EQ(CommittedInt(key), -999);  // never flushed: nothing written
    score->Score = 501;
    score->CheckForHighScore();
    EXPECT_EQ(CommittedInt(key), 501);
    EXPECT_EQ(score->HighScore, 500);
    ASSERT_EQ(Reports(Kind::Score, game::AchivementManger::leaderboardId), 1u);
    EXPECT_EQ(platform::GamesService::Get().requests().back().score, 501);
}

TEST_F(RunTest, ScoreAchievementForDinosaurZeroAtAThousand) {
    Build();
    tw.Frame();  // signed in
    ASSERT_TRUE(signIn->isAutherrized);
    LogCapture log;
    score->AddScore(999);
    EXPECT_EQ(score->ScoreText->text, "999");
    EXPECT_EQ(Reports(Kind::AchievementProgress), 0u);
    score->AddScore(1);
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::PointPinnacle), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Achivement unlock"));
    // Until the answer arrives every addition asks again.
    score->AddScore(10);
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::PointPinnacle), 2u);
    tw.Frame();
    EXPECT_EQ(Prefs::GetInt(AchievementIds::PointPinnacle), 101);
    score->AddScore(10);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Achivement already achived"));
}

TEST_F(RunTest, NoScoreAchievementForOtherDinosaurs) {
    Build({.dinosaur = 1});
    tw.Frame();
    score->AddScore(5000);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 0u);
}

// Index 11's threshold is 20 s: asked once the clock passes it, not at 20 s exactly.
TEST_F(RunTest, SurvivalAchievementPastTheThresholdOnce) {
    Build({.dinosaur = 11, .hunger = 1000.f});
    Spawn();
    EXPECT_EQ(clock->PlayerAchivementKey, AchievementIds::PrimeSurvivor);
    EXPECT_FLOAT_EQ(clock->PlayerAchivementSurvivalTime, 20.f);
    while (clock->timer < 20.f) tw.Frame();
    EXPECT_FLOAT_EQ(clock->timer, 20.f);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 0u);
    tw.Frame();
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::PrimeSurvivor), 1u);
    EXPECT_TRUE(clock->isAchived);
    Seconds(5.f);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 1u);
    EXPECT_EQ(Prefs::GetInt(AchievementIds::PrimeSurvivor), 101);
}

TEST_F(RunTest, BestTimeStoredFromEqualUp) {
    const std::string key = game::HashedStorageKey("SurvivalBest");
    Prefs::SetFloat(key, 120.f);
    Build();
    EXPECT_FLOAT_EQ(clock->max, 120.f);
    clock->timer = 119.f;
    clock->UpdateMax();
    EXPECT_FLOAT_EQ(platform::PreferencesStore(file()).GetFloat(key, -1.f), -1.f);
    clock->timer = 120.f;
    clock->UpdateMax();
    EXPECT_FLOAT_EQ(platform::PreferencesStore(file()).GetFloat(key, -1.f), 120.f);
}

TEST_F(RunTest, MarginOverTheBestTime) {
    Prefs::SetFloat(game::HashedStorageKey("SurvivalBest"), 1.f);
    Build();
    auto& margin = clock->gameObject().AddComponent<platform::StyledText>();
    clock->maxText = margin;
    clock->lessthenMax = true;
    Spawn();
    Seconds(62.f);
    EXPECT_EQ(margin.text, SurvialTimer::ConvertToTimeString(clock->timer - 1.f));
    EXPECT_EQ(margin.text.substr(0, 2), "01");
}

// Starting at 30 s: red below 10 s and red for good; a mission adds 50 s.
TEST_F(RunTest, TimedClockTextColourAndMissionTime) {
    Build({.timedMode = true, .timedStart = 30.f});
    EXPECT_EQ(timedText->text, "TIME:29");  // 29.75 left
    EXPECT_NE(timedText->color, platform::Color::red);
    while (timed->timer >= 10.f) tw.Frame();
    EXPECT_EQ(timedText->text, "TIME:9");
    EXPECT_EQ(timedText->color, platform::Color::red);
    hud->OnLevelComplete();
    tw.Frame();
    EXPECT_GT(timed->timer, 50.f);
    EXPECT_EQ(timedText->color, platform::Color::red);
}

}  // namespace
