// The player's side of a fight: it reaches the fight and its live list by handle only, so a
// gone fight is no fight; the nearest live enemy; the pick-up object.
#include <gtest/gtest.h>

#include "tests/world/missions/MissionScene.hpp"

namespace {

using mission_test::MissionTest;
using platform::GameObject;

TEST_F(MissionTest, AGoneFightIsNoFight) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5}));
    tw.Frame();
    Enter(fight);
    ASSERT_TRUE(player->HasFight());
    GameObject& enemy = *Enemies(fight)[0];
    platform::Destroy(fight.gameObject());
    tw.Frame();
    EXPECT_FALSE(player->HasFight());
    EXPECT_EQ(player->LiveList(), nullptr);
    EXPECT_FALSE(player->FindNearestEnemy());
    player->RemoveDeadEnemy(Obj("Stray"));  // nothing to report to, nothing thrown
    EXPECT_FALSE(player->isFightAssign);
    (void)enemy;
}

TEST_F(MissionTest, TheNearestLiveEnemyWinsAndDeadEntriesAreDropped) {
    BuildMissions();
    game::FightManager& fight = On(MakeFight({.enemies = 5}));
    tw.Frame();
    player->AssignFightManager(fight);
    std::vector<GameObject*> enemies = Enemies(fight);
    for (size_t i = 0; i < enemies.size(); ++i)
        enemies[i]->transform().SetPosition({0.f, 0.f, -190.f + 5.f * static_cast<float>(i)});
    enemies[0]->GetComponent<game::IndexInfo>()->IsLive = false;
    EXPECT_EQ(player->FindNearestEnemy().Get(), enemies[1]);
    EXPECT_EQ(fight.enemyLive->size(), 4u);
}

TEST_F(MissionTest, ThePickOperationsSwitchThePickUpObject) {
    BuildMissions();
    GameObject& pick = Obj("Pick", nullptr, false);
    player->pickupObject = pick;
    player->PickActive();
    EXPECT_TRUE(pick.activeSelf());
    player->PickDeActive();
    EXPECT_FALSE(pick.activeSelf());
    player->PickReActive();
    EXPECT_TRUE(pick.activeSelf());
}

}  // namespace
