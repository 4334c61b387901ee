#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Log.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/StringKeys.hpp"
#include "tests/run/RunScene.hpp"

using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;
using run_test::RunTest;
using run_test::SceneOptions;
using Kind = platform::GamesService::RequestKind;

namespace {

TEST_F(RunTest, CameraThenDinosaurHandOff) {
    Build();
    EXPECT_EQ(hud->gemtext->text, "1");
    Spawn();
    EXPECT_FALSE(hud->Maincam->activeSelf());
    EXPECT_EQ(hud->PlayerCamera.Get(), playerCamera);
    EXPECT_EQ(hud->Player.Get(), &dino->transform());
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(follow->target.Get(), &dino->transform());
    // The effect rides 40 above the dinosaur, as its child.
    EXPECT_TRUE(hud->Rain->activeSelf());
    EXPECT_EQ(hud->Rain->transform().parent(), &dino->transform());
    const glm::vec3 rain = hud->Rain->transform().position();
    EXPECT_FLOAT_EQ(rain.x, 4.f);
    EXPECT_FLOAT_EQ(rain.y, 41.f);
    EXPECT_FLOAT_EQ(rain.z, -2.f);
}

// The end of a run in the order the game runs it: the meter empties, the dinosaur dies, the
// save-me countdown runs its ten seconds, and its end hands over to the results exactly once.
TEST_F(RunTest, EndOfRunStepByStep) {
    Build({.hunger = 3.f});
    Spawn();
    fire->FireStart();
    hud->ShowstarwingPanel();
    score->AddScore(700);

    // The meter drains one a second; the frame it reaches 0 runs the death road.
    while (!hud->isDead) tw.Frame();
    EXPECT_FLOAT_EQ(tw->time(), 3.25f);  // start frame plus 12 frames of draining
    EXPECT_FALSE(hud->starwingPanel->activeSelf());
    EXPECT_FALSE(meter->isstart);
    EXPECT_FLOAT_EQ(meter->Current, meter->max);
    EXPECT_FALSE(hud->Mainpanel->activeSelf());
    EXPECT_FALSE(hud->TouchRig->activeSelf());
    EXPECT_EQ(DinoState(), "Death");
    EXPECT_TRUE(hud->TimePanel->activeSelf());
    EXPECT_TRUE(hud->issaveme);
    EXPECT_FALSE(fire->fire);
    EXPECT_FLOAT_EQ(hud->SaveMeTime, 10.f);

    // While dead the survival clock and the meter stand still.
    // It stopped in the death frame: the meter's step ran first.
    const float survived = clock->timer;
    EXPECT_FLOAT_EQ(survived, 2.75f);
    EXPECT_EQ(clockText->text, "02");

    // 39 frames are 9.75 s: still counting.
    tw.Frames(39);
    EXPECT_TRUE(hud->issaveme);
    EXPECT_FLOAT_EQ(hud->SaveMeTime, 0.25f);
    EXPECT_FLOAT_EQ(clock->timer, survived);
    EXPECT_FLOAT_EQ(meter->Current, meter->max);
    EXPECT_FALSE(resultPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 0);

    LogCapture log;
    tw.Frame();  // the tenth second ends it
    EXPECT_FALSE(hud->issaveme);
    EXPECT_FLOAT_EQ(hud->SaveMeTime, 10.f);
    // Results hand-over: best score and time stored, results filled, menu shown.
    EXPECT_EQ(Prefs::GetInt(score->HighKey), 700);
    EXPECT_EQ(CommittedInt(score->HighKey), 700);
    EXPECT_EQ(Reports(Kind::Score, game::AchivementManger::leaderboardId), 1u);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(game::HashedStorageKey("SurvivalBest")), survived);
    EXPECT_EQ(scoreText->text, "700");
    EXPECT_EQ(timeText->text, "02");
    EXPECT_EQ(bonusText->text, "5");
    EXPECT_EQ(totalText->text, "5");
    EXPECT_TRUE(menuContent->activeSelf());
    EXPECT_FALSE(gameContent->activeSelf());
    EXPECT_TRUE(resultPanel->activeSelf());
    tw.Frame();
    EXPECT_EQ(menuCamera->GetComponent<platform::Animator>()->currentStateName(), "InfoCame");
    // The tutorial counts as done.
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 1);
    // The dinosaur and its camera are gone at the end of the frame.
    EXPECT_FALSE(hud->Player);
    EXPECT_FALSE(hud->PlayerCamera);
    EXPECT_EQ(log.Count(LogLevel::Info, "5survival bonus is"), 1u);

    // Nothing more happens: the HUD is off with the game content.
    tw.Frames(60);
    EXPECT_EQ(log.Count(LogLevel::Info, "5survival bonus is"), 1u);
    EXPECT_EQ(Reports(Kind::Score), 1u);
}

// What is stored before the run's end under the scene's tutorial key and under the literal
// default key, and what the tutorial key holds afterwards.
struct Marks {
    const char* name;
    std::optional<int> tutorialKey;
    std::optional<int> literalKey;
    int tutorialKeyAfter;
};
void PrintTo(const Marks& m, std::ostream* os) {
    *os << m.name;
}

class TutorialMark : public RunTest, public testing::WithParamInterface<Marks> {};

// With another key in the scene, the run's end reads and writes that key alone, and writes it
// only while it is not yet set; the literal default key is neither read nor written, so the two
// disagreeing tell which one was asked.
TEST_P(TutorialMark, IsWrittenUnderTheTutorialsKeyOnlyWhileNotDone) {
    const Marks& m = GetParam();
    if (m.tutorialKey) Prefs::SetInt("TutorialOther", *m.tutorialKey);
    if (m.literalKey) Prefs::SetInt("TutorialCompleted", *m.literalKey);
    Build();
    tutorial->tutorialkey = "TutorialOther";
    Spawn();
    hud->PlayerDie();
    hud->ShowTimePanel();
    Seconds(10.f);
    ASSERT_TRUE(resultPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("TutorialOther", -1), m.tutorialKeyAfter);
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", -1), m.literalKey.value_or(-1));
}
INSTANTIATE_TEST_SUITE_P(StoredMark, TutorialMark,
                         testing::Values(Marks{"NeitherSet", std::nullopt, std::nullopt, 1},
                                         Marks{"NotDone", 0, std::nullopt, 1},
                                         Marks{"Done", 1, std::nullopt, 1},
                                         Marks{"NotDoneWhereTheLiteralKeySaysDone", 0, 1, 1},
                                         Marks{"DoneWhereTheLiteralKeySaysNotDone", 2, 0, 2}),
                         [](const testing::TestParamInfo<Marks>& info) {
                             return std::string(info.param.name);
                         });

// Reward types 2 and 3 arrive as a revive followed by their own flag.
class AdRevive : public RunTest, public testing::WithParamInterface<int> {};

TEST_P(AdRevive, RevivesAndSetsItsFlag) {
    const int type = GetParam();
    Build({.hunger = 40.f});
    Spawn();
    meter->Current = 0.1f;
    while (!hud->isDead) tw.Frame();
    Seconds(4.f);
    ASSERT_TRUE(hud->issaveme);

    hud->PlayerRevive();
    if (type == 2) meter->isRewardClaimed = true;
    if (type == 3) hud->RewardClaimed();

    EXPECT_FALSE(hud->isDead);
    EXPECT_FALSE(hud->issaveme);
    EXPECT_FLOAT_EQ(hud->SaveMeTime, 10.f);
    EXPECT_FALSE(hud->TimePanel->activeSelf());
    EXPECT_TRUE(hud->Mainpanel->activeSelf());
    EXPECT_TRUE(hud->TouchRig->activeSelf());
    EXPECT_TRUE(meter->isstart);
    EXPECT_FLOAT_EQ(meter->Current, 50.f);  // maximum plus 10
    EXPECT_EQ(hud->gemtoRevive, 1);         // ad revives are free
    EXPECT_EQ(hud->FreeReviveButton->activeSelf(), type == 2);
    tw.Frame();
    EXPECT_EQ(DinoState(), "BackToLife");

    // Back in play: the clock runs again and no results come.
    const float before = clock->timer;
    Seconds(12.f);
    EXPECT_FLOAT_EQ(clock->timer, before + 12.f);
    EXPECT_FALSE(resultPanel->activeSelf());
    // Below the threshold the warning shows only when no type-2 reward was claimed.
    meter->Current = 20.f;
    tw.Frame();
    EXPECT_EQ(hud->starwingPanel->activeSelf(), type == 3);
}
INSTANTIATE_TEST_SUITE_P(RewardType, AdRevive, testing::Values(2, 3));

TEST_F(RunTest, GemRevivesCostOneTwoThreeAndAnEqualBalanceIsRefused) {
    Build();
    Spawn();
    wallet->gems = 7;
    struct Step {
        int price;  // shown before
        int gemsAfter;
        bool revives;
    };
    // 7 > 1, 6 > 2, 4 > 3: three revives; then 1 is not greater than 4.
    const Step steps[] = {{1, 6, true}, {2, 4, true}, {3, 1, true}, {4, 1, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.price);
        hud->PlayerDie();
        hud->ShowTimePanel();
        Seconds(2.f);
        EXPECT_EQ(hud->gemtext->text, std::to_string(s.price));
        hud->PlayerGemRevive();
        EXPECT_EQ(wallet->gems, s.gemsAfter);
        EXPECT_EQ(hud->isDead, !s.revives);
        EXPECT_EQ(hud->issaveme, !s.revives);
        if (s.revives) {
            EXPECT_EQ(gemsLabel->text, std::to_string(s.gemsAfter));
            EXPECT_EQ(hud->gemtext->text, std::to_string(s.price + 1));
        } else {
            EXPECT_FLOAT_EQ(hud->SaveMeTime, 8.f);  // the countdown goes on
        }
    }
}

TEST_F(RunTest, EqualGemBalanceIsRefusedGreaterSucceeds) {
    Build();
    Spawn();
    hud->PlayerDie();
    hud->ShowTimePanel();
    wallet->gems = 1;
    hud->PlayerGemRevive();
    EXPECT_EQ(wallet->gems, 1);
    EXPECT_TRUE(hud->isDead);
    EXPECT_EQ(hud->gemtext->text, "1");
    wallet->gems = 2;
    hud->PlayerGemRevive();
    EXPECT_EQ(wallet->gems, 1);
    EXPECT_FALSE(hud->isDead);
    EXPECT_EQ(hud->gemtext->text, "2");
}

// The timed mode's time-out starts the same countdown without a death.
TEST_F(RunTest, TimedModeTimeOut) {
    Build({.timedMode = true, .timedStart = 3.f});
    Spawn();
    fire->FireStart();
    EXPECT_FLOAT_EQ(timed->timer, 2.5f);  // it ran since the game content started
    Seconds(2.25f);
    EXPECT_FALSE(timed->isover);
    EXPECT_EQ(timedText->text, "TIME:0");  // 0.25 s left, truncated
    EXPECT_EQ(timedText->color, platform::Color::red);
    Seconds(0.25f);
    EXPECT_TRUE(timed->isover);
    EXPECT_FLOAT_EQ(timed->timer, 10.f);
    EXPECT_TRUE(hud->issaveme);
    EXPECT_TRUE(hud->TimePanel->activeSelf());
    EXPECT_FALSE(fire->fire);
    EXPECT_FALSE(hud->isDead);
    EXPECT_TRUE(hud->Mainpanel->activeSelf());
    EXPECT_EQ(DinoState(), "Idle");

    // The survival clock keeps counting; the timed clock stays stopped.
    const float before = clock->timer;
    Seconds(5.f);
    EXPECT_FLOAT_EQ(clock->timer, before + 5.f);
    EXPECT_FLOAT_EQ(timed->timer, 10.f);
    Seconds(5.f);
    EXPECT_FALSE(hud->issaveme);
    EXPECT_TRUE(resultPanel->activeSelf());
    EXPECT_FALSE(hud->Player);
}

TEST_F(RunTest, InRunCashIsAddedToTheStoredTotalWhenTheHudGoes) {
    Prefs::SetInt(game::StringKeys::Key_CashtOTAL, 20);
    Build();
    hud->CashAdd(50);
    // As after the results: the game content is off when the scene goes.
    gameContent->SetActive(false);
    tw->Destroy(*gameContent);
    tw.Frame();
    EXPECT_EQ(Prefs::GetInt(game::StringKeys::Key_CashtOTAL), 70);
}

// A destroyed dinosaur is absent to the HUD: death, revive, a missed attack and the countdown's
// end go on without it.
TEST_F(RunTest, DestroyedDinosaurIsAbsent) {
    Build();
    Spawn();
    tw->Destroy(*dino);
    tw.Frame();
    ASSERT_FALSE(hud->Player);
    LogCapture log;
    hud->PlayerDie();
    EXPECT_TRUE(hud->isDead);
    hud->PlayerRevive();
    EXPECT_FALSE(hud->isDead);
    hud->AttackOn();
    hud->AttackMiss();
    EXPECT_FALSE(hud->isAttackButtonEnabled);
    hud->ShowTimePanel();
    Seconds(10.f);
    EXPECT_TRUE(resultPanel->activeSelf());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
