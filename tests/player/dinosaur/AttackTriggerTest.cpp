// The attack trigger: enemies, prey, big prey, too-big dinosaurs and artefacts in its reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/HashedStorageKey.hpp"
#include "tests/player/dinosaur/HuntScene.hpp"

namespace {

using dino_test::Huntable;
using dino_test::HuntTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// Follows one enemy through entry, stay and exit. The entry step opens the fight panel and marks
// the mission; the button, the body's Ally and the aim are checked after the first stay step, so
// the number of steps between checks matters.
TEST_F(HuntTest, AnEnemyInReachArmsTheBiteEveryStepAndLeavingClearsIt) {
    BuildHunt();
    GameObject& enemy = Make({.tag = "Enemy", .life = 50, .enemy = true});
    enemy.GetComponent<game::EnemyDemageHandler>()->Life = 30;  // hurt before: the bar shows full
    Reach(enemy);
    Steps(1);  // the entry
    EXPECT_TRUE(fightPanel->activeSelf());
    EXPECT_EQ(fightBar->maxValue(), 50.f);
    EXPECT_EQ(fightBar->value(), 50.f);
    EXPECT_TRUE(ads->isMission);
    EXPECT_FALSE(attackButton->activeSelf());
    Steps(1);  // the first stay
    game::RexController& body = *Body();
    EXPECT_TRUE(attackButton->activeSelf());
    EXPECT_TRUE(hud->isAttackButtonEnabled);
    EXPECT_EQ(body.Ally.Get(), &enemy);
    EXPECT_TRUE(body.enemyfight);
    // For an enemy the aim goes to its AttackPoint child; for small prey it goes to the prey's own
    // transform.
    EXPECT_EQ(Aim()->target.Get(), enemy.transform().Find("AttackPoint"));
    EXPECT_TRUE(Aim()->find);

    // Set again on every step while it stays.
    body.Ally.Reset();
    // With Ally and enemyfight both cleared by hand, the checks below pass only if the next step
    // assigns them again.
    body.enemyfight = false;
    Steps(1);
    EXPECT_EQ(body.Ally.Get(), &enemy);
    EXPECT_TRUE(body.enemyfight);

    Leave(enemy);
    Steps(2);
    EXPECT_FALSE(attackButton->activeSelf());
    EXPECT_FALSE(hud->isAttackButtonEnabled);
    EXPECT_FALSE(fightPanel->activeSelf());
    EXPECT_FALSE(body.enemyfight);
    EXPECT_FALSE(body.Ally);
    EXPECT_FALSE(Aim()->find);
    EXPECT_TRUE(ads->isMission);  // leaving does not resume the timed ads
}

// The parameter is the prey's tag, so both kinds of small prey must pass the same checks.
class PreyTags : public HuntTest, public testing::WithParamInterface<const char*> {};

TEST_P(PreyTags, PreyInReachIsAttackedOnEveryStepWithoutAPress) {
    BuildHunt();
    GameObject& prey = Make({.tag = GetParam()});
    Reach(prey);
    platform::Animator& anim = *Dinosaur()->GetComponent<platform::Animator>();
    for (int i = 0; i < 3; ++i) {
        // Takes the animator out of Attack before each step, so each check proves that this very
        // step started the attack again.
        anim.Play("Movement");
        tw.Frame();
        Steps(1);
        EXPECT_EQ(AnimState(), "Attack") << "step " << i;
    }
    EXPECT_EQ(Body()->Ally.Get(), &prey);
    EXPECT_EQ(Aim()->target.Get(), &prey.transform());
    EXPECT_TRUE(Aim()->find);
    EXPECT_FALSE(Body()->Grabebig);
    EXPECT_FALSE(attackButton->activeSelf());  // prey needs no button
}

INSTANTIATE_TEST_SUITE_P(Tags, PreyTags, testing::Values("Ally", "GemDino"));

struct Leaving {
    const char* what;
    Huntable prey;
    // Whether the body's Ally still points to the prey after it has left, and whether the aim's
    // find is still set then.
    bool allyKept, findAfter;
};

void PrintTo(const Leaving& c, std::ostream* os) {
    *os << c.what;
}

class PreyLeaving : public HuntTest, public testing::WithParamInterface<Leaving> {};

TEST_P(PreyLeaving, WhatStaysSetWhenPreyWalksOut) {
    BuildHunt();
    GameObject& prey = Make(GetParam().prey);
    // Set by hand to show whether the prey's visit clears it: the big prey does, the other two
    // leave it set.
    Body()->ObjectNear = true;
    Reach(prey);
    Steps(2);
    // Without this, a prey that was never picked up would pass as one cleared on leaving.
    ASSERT_EQ(Body()->Ally.Get(), &prey);
    Leave(prey);
    Steps(2);
    EXPECT_EQ(Body()->Ally.Get() == &prey, GetParam().allyKept);
    EXPECT_EQ(Aim()->find, GetParam().findAfter);
    EXPECT_EQ(Body()->ObjectNear, !GetParam().prey.big);
}

// Small prey stays as Ally but ends the aim, big prey clears both, and a GemDino leaves both set.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreyLeaving,
    testing::Values(Leaving{"SmallPrey", {.tag = "Ally"}, true, false},
                    Leaving{"BigPrey", {.tag = "Ally", .big = true}, false, false},
                    Leaving{"GemDinosaur", {.tag = "GemDino"}, true, true}),
    [](const testing::TestParamInfo<Leaving>& i) { return std::string(i.param.what); });

TEST_F(HuntTest, ABigPreyLooksAtTheBitePointAndMarksTheNextGrabsBig) {
    BuildHunt();
    // Comes first to give the dinosaur's own aim a known target, so the check further down can
    // show that the big prey leaves it alone.
    GameObject& small = Make({.tag = "Ally"});
    Reach(small);
    Steps(2);
    ASSERT_EQ(Aim()->target.Get(), &small.transform());
    Leave(small);
    GameObject& big = Make({.tag = "Ally", .big = true});
    Reach(big);
    Steps(2);
    auto* handler = big.GetComponent<game::BigDinoHandler>();
    EXPECT_EQ(Body()->big.Get(), handler);
    EXPECT_TRUE(Body()->Grabebig);
    EXPECT_EQ(Body()->Ally.Get(), &big);
    ASSERT_TRUE(handler->aimController);
    // The looking is done by the prey here: its own aim controller targets the dinosaur's bite
    // point.
    EXPECT_EQ(handler->aimController->target.Get(), BitePoint());
    // The dinosaur's own aim keeps what it had.
    EXPECT_EQ(Aim()->target.Get(), &small.transform());

    // A small prey after it does not clear the mark.
    Leave(big);
    Reach(small);
    Steps(2);
    EXPECT_TRUE(Body()->Grabebig);
    EXPECT_EQ(Aim()->target.Get(), &small.transform());
}

TEST_F(HuntTest, ADinosaurTooBigToEatShowsItsName) {
    BuildHunt(/*playerLevel=*/1, /*triggerLevel=*/1);
    GameObject& huge = Make({.tag = "Ally", .dinoLevel = 5});
    ASSERT_EQ(huge.tag(), "NotforMe");  // tagged at its creation
    Reach(huge);
    Steps(2);
    EXPECT_TRUE(cantEatPanel->activeSelf());
    EXPECT_EQ(cantEatText->text, "Ankylo");  // name 5 - 1
    // A dinosaur shown by name is not taken as Ally, so it cannot be attacked as prey.
    EXPECT_FALSE(Body()->Ally);
}

TEST_F(HuntTest, ANameOutsideTheTableIsOneLineAndNoPanel) {
    // The name index is the dinosaur's level less the trigger level: 5 - 1 = 4 in the test above,
    // 40 - 0 = 40 here, which is past the end of the table.
    BuildHunt(1, 0);
    GameObject& huge = Make({.tag = "Ally", .dinoLevel = 40});
    // Renamed before it comes into reach, because the log line quotes the name.
    huge.SetName("Colossus");
    LogCapture log;
    Reach(huge);
    // Many steps in reach, to show that the line is logged once per object and not once per step.
    Steps(20);
    EXPECT_FALSE(cantEatPanel->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "RexAtackController: Colossus is tagged \"NotforMe\" but its name index 40 "
                        "is outside the name table; the attack trigger ignores it."),
              1u);
}

// One broken object: piece describes it with a part switched off, and needs is the component name
// the log line must give.
struct Fault {
    const char* what;
    Huntable piece;
    const char* needs;
};

void PrintTo(const Fault& c, std::ostream* os) {
    *os << c.what;
}

class MissingPieces : public HuntTest, public testing::WithParamInterface<Fault> {};

// A scene fault: said once for the object, then the object is passed over on every step.
TEST_P(MissingPieces, ATaggedColliderWithoutItsPiecesIsOneLineAndIgnored) {
    BuildHunt();
    GameObject& o = Make(GetParam().piece);
    // Sets the tag again after creation, so the trigger sees NotforMe whatever Make left on the
    // object. The std::string makes this a comparison of text, not of pointers.
    if (GetParam().piece.tag == std::string("NotforMe")) o.SetTag("NotforMe");
    o.SetName("Faulty");
    LogCapture log;
    Reach(o);
    Steps(25);
    Leave(o);
    Steps(2);
    const auto errors = log.Texts(LogLevel::Error);
    // Counts the errors of any wording, so 25 steps in reach plus the exit may log this one line
    // and nothing else.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "RexAtackController: Faulty is tagged \"" + o.tag() + "\" but has no " +
                             GetParam().needs + "; the attack trigger ignores it.");
    EXPECT_FALSE(Body()->Ally);
    EXPECT_FALSE(Body()->enemyfight);
    EXPECT_FALSE(attackButton->activeSelf());
    EXPECT_FALSE(cantEatPanel->activeSelf());
}

// Each case leaves out a single piece, so the component named in the log can only be that one.
INSTANTIATE_TEST_SUITE_P(
    Scene, MissingPieces,
    testing::Values(
        Fault{"EnemyWithoutLife", {.tag = "Enemy", .damage = false}, "EnemyDemageHandler"},
        Fault{"EnemyWithoutAttackPoint", {.tag = "Enemy", .targetReturn = false}, "TargetReturn"},
        Fault{"PreyWithoutDeactivator", {.tag = "Ally", .deactivator = false}, "EnemyDeactivator"},
        Fault{
            "GemWithoutDeactivator", {.tag = "GemDino", .deactivator = false}, "EnemyDeactivator"},
        Fault{"BigPreyWithoutHandler",
              {.tag = "Ally", .big = true, .bigHandler = false},
              "BigDinoHandler"},
        Fault{"TooBigWithoutLife", {.tag = "NotforMe", .damage = false}, "EnemyDemageHandler"}),
    [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.what); });

TEST_F(HuntTest, AnArtefactWithoutCoinScoreIsOneLineAndStays) {
    BuildHunt();
    GameObject& o = Artefact(100);
    o.SetName("Faulty");
    platform::Destroy(*o.GetComponent<game::CoinScore>());
    // Destroy takes effect at the end of a frame, so without this one the trigger could still find
    // the CoinScore.
    tw.Frame();
    LogCapture log;
    Reach(o);
    Steps(10);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "RexAtackController: Faulty is tagged \"Artefact\" but has no CoinScore; "
                        "the attack trigger ignores it."),
              1u);
    EXPECT_TRUE(tw->FindWithTag("Artefact"));
    // The faulty artefact is neither removed nor counted.
    EXPECT_EQ(Trigger()->totalArtefactCount, 0);
}

// Artefacts: the count per dinosaur, the achievement at its threshold, the pay.
TEST_F(HuntTest, AnArtefactPaysOnceEvenWithTwoCollidersAndCountsTowardsItsAchievement) {
    // Dinosaur 1 (dinosaur 0's score achievement would log the same lines at 1000 points).
    platform::Prefs::SetInt(game::HashedStorageKey(game::AchievementIds::PyroExplorer), 4);
    // The stored count must be in place before this call, because the trigger picks it up while
    // the scene is built. The 4 stored and the one artefact below make 5, exactly the threshold.
    BuildHunt(/*playerLevel=*/1);
    game::RexAtackController& trigger = *Trigger();
    EXPECT_EQ(trigger.PlayerAchivementKey, game::AchievementIds::PyroExplorer);
    EXPECT_EQ(trigger.PlayerAchivementArtifactScore, 5);
    EXPECT_EQ(trigger.totalArtefactCount, 4);
    const int32_t coinsBefore = wallet->coins;
    {
        LogCapture log;
        // Two colliders can report the same artefact twice. Handled twice, it would pay 240 coins
        // and bring the count to 6 instead of 120 and 5.
        GameObject& a = Artefact(120, /*colliders=*/2);
        Reach(a);
        Steps(1);
        tw.Frame();
        EXPECT_EQ(log.Count(LogLevel::Info, "Achivement unlock"), 1u);
        EXPECT_EQ(log.Count(LogLevel::Info, "Achivement already achived"), 0u);
    }
    EXPECT_FALSE(tw->FindWithTag("Artefact"));
    EXPECT_EQ(trigger.totalArtefactCount, 5);
    // The count is kept under the hashed key, while the plain identifier, set further down, holds
    // the state of the report. Mixing up the two keys would overwrite one with the other.
    EXPECT_EQ(platform::Prefs::GetInt(trigger.PlayerAchivementKeyHashed), 5);
    EXPECT_EQ(wallet->coins - coinsBefore, 120);
    EXPECT_EQ(results->artifactCoinsTotal, 120);
    EXPECT_EQ(game::ScoreSystem::instance->Score, 1000);
    EXPECT_FALSE(trigger.isNotAchived);

    // Once the service has the report, later pick-ups only count.
    platform::Prefs::SetInt(game::AchievementIds::PyroExplorer, 101);
    LogCapture log;
    Reach(Artefact(80));
    Steps(1);
    tw.Frame();
    EXPECT_EQ(log.Count(LogLevel::Info, "Achivement already achived"), 1u);
    // The pick-up after the achievement is still counted and paid: 5 + 1 = 6 artefacts and 120 +
    // 80 = 200 coins.
    EXPECT_EQ(platform::Prefs::GetInt(trigger.PlayerAchivementKeyHashed), 6);
    EXPECT_EQ(results->artifactCoinsTotal, 200);
}

// A dinosaur's index and the number of artefacts its achievement takes.
struct Needed {
    int32_t dinosaur, artefacts;
};

void PrintTo(const Needed& c, std::ostream* os) {
    *os << "dinosaur=" << c.dinosaur << " artefacts=" << c.artefacts;
}

class ArtefactTable : public HuntTest, public testing::WithParamInterface<Needed> {};

TEST_P(ArtefactTable, EachDinosaurCountsItsOwnArtefacts) {
    const int32_t i = GetParam().dinosaur;
    BuildHunt(i);
    game::RexAtackController& trigger = *Trigger();
    EXPECT_EQ(trigger.PlayerAchivementArtifactScore, GetParam().artefacts);
    EXPECT_EQ(trigger.PlayerAchivementKey, trigger.PlayerAchivementKeysArray[i]);
    Reach(Artefact(10));
    Steps(1);
    // Expects 1 because no count was stored beforehand for this dinosaur.
    EXPECT_EQ(platform::Prefs::GetInt(trigger.PlayerAchivementKeyHashed), 1);
    // The next dinosaur's count is its own.
    const std::string& other = trigger.PlayerAchivementKeysArray[(i + 1) % 12];
    // The neighbour's index wraps: for dinosaur 11 it is (11 + 1) % 12 = 0. If both had the same
    // key, it would hold the 1 just stored, so the check for 0 applies only to a different key.
    if (other != trigger.PlayerAchivementKey) {
        EXPECT_EQ(platform::Prefs::GetInt(game::HashedStorageKey(other)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dinosaurs, ArtefactTable,
                         testing::Values(Needed{0, 5}, Needed{1, 5}, Needed{3, 10},
                                         Needed{11, 40}));

// A count stored over many runs stops at the int's maximum instead of overflowing.
TEST_F(HuntTest, AnArtefactCountAtItsLimitStaysThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::string key = game::HashedStorageKey(game::AchievementIds::PyroExplorer);
    platform::Prefs::SetInt(key, kMax);
    BuildHunt(/*playerLevel=*/1);
    Reach(Artefact(10));
    Steps(1);
    tw.Frame();
    EXPECT_FALSE(tw->FindWithTag("Artefact"));
    EXPECT_EQ(Trigger()->totalArtefactCount, kMax);
    EXPECT_EQ(platform::Prefs::GetInt(key), kMax);
}

// A selected index outside the table (a scene fault) counts the artefacts for dinosaur 0.
class OutsideTheTable : public HuntTest, public testing::WithParamInterface<int32_t> {};

TEST_P(OutsideTheTable, ArtefactsCountForDinosaurZero) {
    BuildHunt(/*playerLevel=*/1);
    platform::Prefs::SetInt(game::HashedStorageKey(game::AchievementIds::ArtifactAdventurer), 3);
    players->playerLevel = GetParam();
    LogCapture log;
    auto& trigger = tw->CreateObject("SecondTrigger", &Dinosaur()->transform())
                        .AddComponent<game::RexAtackController>();
    tw.Frame();
    ASSERT_TRUE(trigger.started());
    EXPECT_EQ(
        log.Count(LogLevel::Error, "RexAtackController: dinosaur " + std::to_string(GetParam()) +
                                       " has no artefact achievement; artefacts count for "
                                       "dinosaur 0."),
        1u);
    EXPECT_EQ(trigger.PlayerAchivementKey, game::AchievementIds::ArtifactAdventurer);
    EXPECT_EQ(trigger.PlayerAchivementArtifactScore, 5);
    EXPECT_EQ(trigger.totalArtefactCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Indices, OutsideTheTable, testing::Values(-1, 12),
                         [](const testing::TestParamInfo<int32_t>& i) {
                             return std::string(i.param < 0 ? "BelowZero" : "PastTheTable");
                         });

TEST_F(HuntTest, TheArtefactAchievementsAreTwelveDifferentIdentifiers) {
    BuildHunt();
    const auto& keys = Trigger()->PlayerAchivementKeysArray;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].size(), 18u);
        // Comparing with the earlier keys only covers each pair once and never compares a key with
        // itself.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]);
    }
}

// The prompt: an enemy left alone in reach runs the prompt out every 5 seconds.
TEST_F(HuntTest, TheAttackPromptRunsOutAfterFiveSecondsAndComesBack) {
    BuildHunt();
    GameObject& enemy = Make({.tag = "Enemy", .enemy = true});
    Reach(enemy);
    // One step for the entry and one for the first stay, which is what shows the button.
    Steps(2);
    ASSERT_TRUE(attackButton->activeSelf());
    // Makes sure the image read below belongs to the prompt that is actually running.
    ASSERT_EQ(game::AttackImageController::instance.Get(), prompt);
    auto& fill = *prompt->GetComponent<platform::Image>();
    const double shown = tw->timeAsDouble();
    // Leaves 5 - 3.9 = 1.1 s, still above the last second, so the image is full. The next 0.3 s
    // brings it to 0.8 s, where it is empty but the button still shows.
    tw.Seconds(3.9f);
    EXPECT_EQ(fill.fillAmount(), 1.f);
    tw.Seconds(0.3f);  // under one second left
    EXPECT_EQ(fill.fillAmount(), 0.f);
    EXPECT_TRUE(attackButton->activeSelf());
    // Set by hand so that finding it false later proves that the miss reached the body.
    Body()->isGrabed = true;
    // Stops on the first frame that ends with the button hidden, because a later physics step
    // shows it again. The limit of 120 frames keeps the test from hanging if the prompt never runs
    // out.
    for (int i = 0; i < 120 && attackButton->activeSelf(); ++i) tw.Frame();
    // The miss hid the button and went through the body; nothing was destroyed.
    EXPECT_FALSE(attackButton->activeSelf());
    EXPECT_NEAR(tw->timeAsDouble() - shown, 5.0, 0.05);
    EXPECT_FALSE(Body()->isGrabed);
    EXPECT_FALSE(hud->isAttackButtonEnabled);
    // The next physics step shows it again, with 5 s less the rest of that frame.
    Steps(1);
    EXPECT_TRUE(attackButton->activeSelf());
    EXPECT_GT(prompt->imageTime, 4.95f);
    EXPECT_TRUE(tw->FindWithTag("Enemy"));
}

}  // namespace
