// A mission fight from its start through the player's entry and each death of its enemies to its
// end, with its respawning and tutorial variants.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "platform/ai/AnimalAI.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Collision.hpp"
#include "tests/world/missions/MissionScene.hpp"
#include "world/EnemyDeactivator.hpp"

namespace {

using mission_test::FightOptions;
using mission_test::MissionTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// Both halves must hold, so an enemy with its AI on and its idle loop still running counts as not
// awake. The components are used unchecked: the enemy must carry both.
bool Awake(const GameObject& enemy) {
    return enemy.GetComponent<platform::AnimalAI>()->enabled() &&
           !enemy.GetComponent<game::AnimationController>()->enabled();
}

// The enemy must have a marker, as the result is used unchecked. The respawned prey of the
// respawning fight have none and can't be passed here.
std::string MarkerTag(const GameObject& enemy) {
    return enemy.GetComponentInChildren<game::EnemyPointTagManager>(true)->gameObject().tag();
}

TEST_F(MissionTest, AFightWaitsFrozenWakesAtEntryAndPaysAtItsLastCatch) {
    BuildMissions();
    GameObject& next = MakeFight({.name = "Next", .at = {60.f, 0.f, 100.f}});
    GameObject& spare = MakeFight({.name = "Spare", .at = {-60.f, 0.f, 100.f}});
    GameObject& fightObj = MakeFight({.enemies = 6, .beacons = 3});
    // The order matters: the last entry is the spare, which the end of this test expects never to
    // be drawn.
    Rotation({&fightObj, &next, &spare});
    tw.Frame();
    // Only this fight is on.
    next.SetActive(false);
    // Both missions that can be drawn are switched off, whichever one the rotation picked, so On
    // starts this fight from a known state.
    fightObj.SetActive(false);
    AllowInterstitials();

    game::FightManager& fight = On(fightObj);
    tw.Frame();
    ASSERT_EQ(fight.enemyCount, 6);
    // A snapshot of raw pointers. They may be used only until the caught enemies are destroyed,
    // which is why the markers are read before the 2.25 s wait below.
    std::vector<GameObject*> enemies = Enemies(fight);
    ASSERT_EQ(enemies.size(), 6u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        GameObject& e = *enemies[i];
        EXPECT_EQ(e.transform().parent(), &fightObj.transform());
        EXPECT_EQ(e.GetComponent<game::IndexInfo>()->Index, static_cast<int>(i));
        EXPECT_TRUE(e.GetComponent<game::EnemyDeactivator>()->isMissionDino);
        EXPECT_FALSE(Awake(e));
        EXPECT_EQ(MarkerTag(e), "non");
        EXPECT_TRUE(e.GetComponent<platform::Animation>()->IsPlaying("Idle"));
    }
    EXPECT_EQ(Tagged("Prayp"), 0);
    EXPECT_EQ(Music(), "Background");

    // Three hidden objects wake it as one would.
    Enter(fight);
    EXPECT_TRUE(fight.isPlayerEnter);
    for (GameObject* b : beacons) EXPECT_FALSE(b->activeSelf());
    for (GameObject* e : enemies) {
        EXPECT_TRUE(Awake(*e));
        EXPECT_EQ(MarkerTag(*e), "Prayp");
    }
    EXPECT_EQ(Music(), "Fight");
    EXPECT_TRUE(ads->isMission);
    EXPECT_EQ(player->fightManager.Get(), &fight);
    // Compares addresses: the player must share the fight's own list, not hold a copy that would
    // miss later deaths.
    EXPECT_EQ(player->LiveList(), fight.enemyLive.get());
    // Leaving brings the hidden objects back but does not freeze the enemies again.
    Leave();
    for (GameObject* b : beacons) EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(Awake(*enemies[0]));

    // Five catches: an effect each, each enemy gone 2 s later.
    for (int i = 0; i < 5; ++i) Catch(*enemies[static_cast<size_t>(i)]);
    EXPECT_EQ(fight.enemyCount, 1);
    EXPECT_EQ(Tagged("FightEffect"), 5);
    EXPECT_EQ(MarkerTag(*enemies[0]), "non");
    Seconds(2.25f);
    EXPECT_EQ(Enemies(fight).size(), 1u);
    EXPECT_EQ(levels->experiencePoints, 0);

    LogCapture log;
    // Taken before the last catch, so the later check measures only what the end of the fight
    // adds.
    const size_t shown = InterstitialsShown();
    Catch(*enemies[5]);
    EXPECT_EQ(levels->experiencePoints, 1000);
    // 1000 of the 2500 points for a level fill 0.4 of the bar.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    EXPECT_EQ(Popup(), "Level Complete");
    EXPECT_EQ(Music(), "Background");
    EXPECT_FALSE(ads->isMission);
    EXPECT_FALSE(banner->textdisplay->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Info, "Fight Over!"), 1u);
    tw.Frame();
    EXPECT_EQ(InterstitialsShown(), shown + 1);

    // The reference empties itself when the object goes. fightObj and fight must not be touched
    // after the wait.
    platform::Ref<GameObject> gone(fightObj);
    Seconds(2.25f);
    EXPECT_FALSE(gone);
    // A gone fight is no fight for the player either.
    EXPECT_FALSE(player->HasFight());
    EXPECT_FALSE(player->FindNearestEnemy());
    EXPECT_FALSE(next.activeSelf());
    // With the 2.25 s above this makes 10.25 s since the end, just past the 10 s the next mission
    // takes to come. At 2.25 s it was still off.
    Seconds(8.f);
    // Drawn among the missions still there; the spare never.
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(spare.activeSelf());
}

TEST_F(MissionTest, EveryDeathOfAFightEnemyCountsWhateverKilledIt) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5}));
    tw.Frame();
    std::vector<GameObject*> enemies = Enemies(fight);
    Enter(fight);
    // An ability volume, the test weapon's bites, the world's edge and a plain destroy.
    auto& ability = *enemies[0]->GetComponent<game::EnemyDemageHandler>();
    // Set before the damage, so the killing hit already counts as an ability death. Passing the
    // whole Life makes that single hit enough.
    ability.deathbyror = true;
    ability.TakeDamage(ability.Life);
    for (int i = 0; i < 3; ++i)
        enemies[1]->GetComponent<game::EnemyDemageHandler>()->TakeDamage(10);
    GameObject& edge = Obj("Boundery");
    edge.SetTag("Boundery");
    platform::Collision touch;
    // The collision is made by hand and given straight to the handler, so the enemy needs no
    // physics contact to meet the edge.
    touch.gameObject = &edge;
    enemies[2]->GetComponent<game::EnemyDemageHandler>()->OnCollisionEnter(touch);
    // This one never passes through the damage handler, so the fight has to notice the loss of the
    // object itself.
    platform::Destroy(*enemies[3]);
    tw.Frames(2);
    // Four different deaths out of five leave 5 - 4 = 1, and the fight's two counts must agree.
    // One missed death would keep the fight from ever ending.
    EXPECT_EQ(fight.enemyCount, 1);
    EXPECT_EQ(fight.awaited(), 1);
    // A catch after an ability death is not counted twice.
    player->RemoveDeadEnemy(*enemies[0]);
    EXPECT_EQ(fight.enemyCount, 1);
    Catch(*enemies[4]);
    EXPECT_EQ(levels->experiencePoints, 1000);
    // A further frame gives a second payment the chance to show: the total must stay 1000 and not
    // reach 2000.
    tw.Frame();
    EXPECT_EQ(levels->experiencePoints, 1000);  // paid once
}

TEST_F(MissionTest, ARespawningFightBringsAFreePreyEightSecondsAfterEachCatchAndNeverEnds) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5, .respawning = true}));
    tw.Frame();
    std::vector<GameObject*> enemies = Enemies(fight);
    Enter(fight);
    for (GameObject* e : enemies) Catch(*e);
    // Catches do not lower the count here, so it never reaches the zero that would end the fight.
    EXPECT_EQ(fight.enemyCount, 5);
    EXPECT_FALSE(fight.ended());
    // The two waits close in on the 8 s delay: nothing is back at 7.75 s, and all five are at 8.25
    // s.
    Seconds(7.75f);
    EXPECT_EQ(Enemies(fight).size(), 0u);
    Seconds(0.5f);
    std::vector<GameObject*> fresh = Enemies(fight);
    ASSERT_EQ(fresh.size(), 5u);
    // The newcomers differ from the first five: they belong to no mission, carry no marker and are
    // awake without any entry.
    for (GameObject* e : fresh) {
        EXPECT_FALSE(e->GetComponent<game::EnemyDeactivator>()->isMissionDino);
        EXPECT_TRUE(e->GetComponent<game::IndexInfo>()->IsLive);
        EXPECT_FALSE(e->GetComponentInChildren<game::EnemyPointTagManager>(true));
        EXPECT_TRUE(e->GetComponent<platform::AnimalAI>()->enabled());
    }
    // Catch effects carry the same tag, so the name has to tell the spawn effects apart.
    int spawnEffects = 0;
    for (GameObject* o : tw->FindGameObjectsWithTag("FightEffect"))
        spawnEffects += o->name() == "FightSpawn";
    EXPECT_EQ(spawnEffects, 5);
    // Re-entering sets the markers of the enemies that have one, and skips the rest and the gone.
    platform::Destroy(*fresh[0]);
    tw.Frame();
    Leave();
    LogCapture log;
    Enter(fight);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_TRUE(fight.gameObject().activeSelf());
}

TEST_F(MissionTest, ATutorialFightKeepsItsPreyFrozenAndMovesTheTutorialOnFiveSecondsAfterItsEnd) {
    BuildMissions();
    // The tutorial is built and given a frame before the fight, so it is already running when the
    // fight starts.
    game::TutorialManager& tutorial = Tutorial(3);
    tw.Frame();
    game::FightManager& fight = On(MakeFight({.enemies = 5, .tutorial = true}));
    tw.Frame();
    std::vector<GameObject*> enemies = Enemies(fight);
    Enter(fight);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(fight.isPlayerEnter);
    EXPECT_FALSE(ads->isMission);
    EXPECT_EQ(Music(), "Background");
    for (GameObject* e : enemies) EXPECT_FALSE(Awake(*e));
    // The player still gets the fight although nothing woke, so catches of frozen prey can be
    // reported to it.
    EXPECT_EQ(player->fightManager.Get(), &fight);
    for (GameObject* e : enemies) Catch(*e);
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_EQ(tutorial.currentStepIndex, 0);
    // 4.75 s and then 5.25 s after the last catch, one on each side of the 5 s delay.
    Seconds(4.75f);
    EXPECT_EQ(tutorial.currentStepIndex, 0);
    Seconds(0.5f);
    EXPECT_EQ(tutorial.currentStepIndex, 1);
    // Another 5 s, 10.25 s in all, would expose a step that is repeated every 5 s.
    Seconds(5.f);
    EXPECT_TRUE(fight.gameObject().activeSelf());
    EXPECT_EQ(tutorial.currentStepIndex, 1);  // once
}

TEST_F(MissionTest, PreyTooBigForThePlayedDinosaurAreNotPlacedSoTheFightCanBeWon) {
    BuildMissions();
    platform::Template big = MakeTemplate({.name = "Big", .level = 5});
    // Prey are drawn from both templates, and only the first suits the played dinosaur. The check
    // for fewer than seven needs at least one draw of Big.
    spawner->DinosSpawner = {&fightPreyT, &big};
    game::FightManager& fight = On(MakeFight({.enemies = 7}));
    tw.Frame();
    std::vector<GameObject*> enemies = Enemies(fight);
    // The count has to follow the prey really placed. If it stayed at 7, the fight would wait for
    // deaths that can't come.
    EXPECT_EQ(static_cast<size_t>(fight.enemyCount), enemies.size());
    EXPECT_LT(enemies.size(), 7u);
    for (GameObject* e : enemies) EXPECT_EQ(e->tag(), "Ally");
    EXPECT_EQ(Tagged("NotforMe"), 0);
}

TEST_F(MissionTest, WalkingBackInAfterTheLastCatchWakesNothing) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5}));
    tw.Frame();
    Enter(fight);
    // Enemies returns its own vector, so the loop is not disturbed when a catch changes the
    // fight's live list.
    for (GameObject* e : Enemies(fight)) Catch(*e);
    ASSERT_TRUE(fight.ended());
    // Out and in again before the fight object goes: the music and the ads stay as the end left
    // them, with no fight left to put them back.
    Leave();
    Enter(fight);
    EXPECT_EQ(Music(), "Background");
    EXPECT_FALSE(ads->isMission);
}

TEST_F(MissionTest, AFightWithNothingToCatchEndsAtOnceAndPaysNothing) {
    BuildMissions();
    platform::Template big = MakeTemplate({.name = "Big", .level = 5});
    spawner->DinosSpawner = {&big};
    game::TutorialManager& tutorial = Tutorial(3);
    AllowInterstitials();
    tw.Frame();
    const size_t shown = InterstitialsShown();
    // Every prey drawn is too big for the played dinosaur: the tutorial still moves on ...
    LogCapture log;
    game::FightManager& lesson = On(MakeFight({.name = "Lesson", .enemies = 5, .tutorial = true}));
    tw.Frame();
    EXPECT_TRUE(lesson.ended());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "FightManager on Lesson: nothing to catch; the fight ends at once, with "
                        "no pay."),
              1u);
    Seconds(5.25f);
    EXPECT_EQ(tutorial.currentStepIndex, 1);

    // ... and a mission ends, so the rotation goes on; nobody fought either, so neither pays.
    // Plain objects stand for the rotation's other missions.
    GameObject& next = Obj("Next", nullptr, false);
    GameObject& spare = Obj("Spare", nullptr, false);
    GameObject& fightObj = MakeFight({.enemies = 5});
    banner->textdisplay->SetActive(true);
    Rotation({&next, &spare});
    tw.Frame();
    next.SetActive(false);
    game::FightManager& fight = On(fightObj);
    platform::Ref<GameObject> gone(fight.gameObject());
    tw.Frame();
    EXPECT_TRUE(fight.ended());
    EXPECT_FALSE(banner->textdisplay->activeSelf());
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_EQ(levels->playerLevel, 0);
    EXPECT_EQ(Popup(), "");
    EXPECT_EQ(log.Count(LogLevel::Info, "Fight Over!"), 0u);
    tw.Frame();
    EXPECT_EQ(InterstitialsShown(), shown);
    Seconds(2.25f);
    EXPECT_FALSE(gone);
    Seconds(8.f);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_EQ(platform::SaveKit::LoadInt("ExperiencePoints", 0), 0);
}

TEST_F(MissionTest, AnAreaWithNothingToHideNeverWakesItsFight) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5, .beacons = 0}));
    tw.Frame();
    Enter(fight);
    // Waking comes from the objects the area hides, so an empty list never triggers it. Handing
    // the fight to the player does not depend on them and still happens.
    EXPECT_FALSE(fight.isPlayerEnter);
    EXPECT_EQ(player->fightManager.Get(), &fight);
}

TEST_F(MissionTest, TheIdleLoopPlayerPlaysByIndexAndRefusesOneOutOfRange) {
    BuildMissions();
    GameObject& prey = Spawn(fightPreyT, {0.f, 0.f, 50.f});
    auto& idle = *prey.GetComponent<game::AnimationController>();
    ASSERT_EQ(idle.animationNames.size(), 7u);
    EXPECT_TRUE(prey.GetComponent<platform::Animation>()->IsLooping("Walk"));
    LogCapture log;
    // Seven clips give the valid indexes 0 to 6. Index 1 is Walk, 7 is one past the end and -1
    // lies below the start. The two refusals must leave Walk playing.
    idle.PlayAnimationByIndex(1);
    idle.PlayAnimationByIndex(7);
    idle.PlayAnimationByIndex(-1);
    EXPECT_TRUE(prey.GetComponent<platform::Animation>()->IsPlaying("Walk"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Playing animation at index 1: Walk"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid animation index!"), 2u);
}

// The last point (B) is a spare, as in every pick of the level: neither the fight's start nor a
// respawning fight's replacements stand there; the other three are all drawn.
TEST_F(MissionTest, NoFightEnemyIsPlacedOnTheLastPoint) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 7, .respawning = true}));
    tw.Frame();
    ASSERT_EQ(fight.pointTransforms.back()->gameObject().name(), "B");
    std::multiset<std::string> used;
    auto look = [&](size_t from) {
        for (size_t i = from; i < fight.enemyLive->size(); ++i) {
            const glm::vec3 at = (*fight.enemyLive)[i]->transform().position();
            for (const auto& p : fight.pointTransforms)
                if (glm::distance(p->position(), at) < 1e-3f) used.insert(p->gameObject().name());
        }
    };
    look(0);
    for (int round = 0; round < 20; ++round) {
        size_t from = fight.enemyLive->size();
        fight.StartFight();
        look(from);
        from = fight.enemyLive->size();
        fight.SpawnEnemy(5);
        look(from);
    }
    EXPECT_EQ(used.size(), fight.enemyLive->size()) << "each enemy stands on a point";
    EXPECT_EQ(used.count("B"), 0u);
    for (const char* point : {"Points", "A", "A1"}) EXPECT_GT(used.count(point), 0u) << point;
}

TEST_F(MissionTest, PointsAreTheObjectItselfAndEveryDescendant) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5}));
    // The object and its three descendants make 4, parents before children: A1 comes right after
    // its parent A and before B, although MakeFight creates B first.
    ASSERT_EQ(fight.pointTransforms.size(), 4u);
    EXPECT_EQ(fight.pointTransforms[0].Get(), &fight.pointObject->transform());
    EXPECT_EQ(fight.pointTransforms[1]->gameObject().name(), "A");
    EXPECT_EQ(fight.pointTransforms[2]->gameObject().name(), "A1");
    EXPECT_EQ(fight.pointTransforms[3]->gameObject().name(), "B");
}

}  // namespace

// A fight switched on round a player already inside wakes at once; when it placed nothing, its
// end still puts back the music and the timed ads its waking changed, and pays nothing.
TEST_F(MissionTest, AnEmptyFightWokenByAPlayerInsidePutsBackTheMusicAndTheAds) {
    BuildMissions();
    platform::Template big = MakeTemplate({.name = "Big", .level = 5});
    spawner->DinosSpawner = {&big};
    GameObject& fightObj = MakeFight({.enemies = 5});
    player->transform().SetPosition(fightObj.transform().position());
    tw.Frame();
    ASSERT_EQ(Music(), "Background");
    ASSERT_FALSE(ads->isMission);
    LogCapture log;
    game::FightManager& fight = On(fightObj);
    tw.Frame();
    ASSERT_TRUE(fight.isPlayerEnter);
    EXPECT_TRUE(fight.ended());
    EXPECT_EQ(Music(), "Background");
    EXPECT_FALSE(ads->isMission);
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_EQ(Popup(), "");
    EXPECT_EQ(log.Count(LogLevel::Info, "Fight Over!"), 0u);
}
