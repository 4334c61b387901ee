// One mission fight: places 5 to 7 of the level's prey around it, frozen and hidden from tag
// searches until the player walks in, counts each death of them and pays the fight's end.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"

namespace game {

class FightManager : public platform::Component {
  public:
    using EnemyList = std::vector<platform::Ref<platform::GameObject>>;

    static constexpr int32_t kExperience = 1000;
    static constexpr float kRespawnDelay = 8.f;
    static constexpr float kTutorialAdvanceDelay = 5.f;
    static constexpr float kNextMissionDelay = 10.f;
    static constexpr float kRemoveDelay = 2.f;  // the fight object and a dead enemy

    // The level's prey templates, taken from the level's spawner at creation.
    std::vector<const platform::Template*> enemyTemplates;
    platform::Ref<platform::GameObject> pointObject;  // itself and its descendants: the points
    int32_t minEnemies = 5;
    int32_t maxEnemies = 7;
    int32_t minPoints = 3;
    int32_t maxPoints = 5;
    int32_t pointCount = 0;
    int32_t enemyCount = 0;  // still to catch
    std::vector<platform::Ref<platform::Transform>> pointTransforms;
    // The living enemies; the player's PlayerFightController reaches the same list.
    std::shared_ptr<EnemyList> enemyLive = std::make_shared<EnemyList>();
    bool isPlayerEnter = false;
    bool TestSpawn = false;
    bool isTurturial = false;
    bool isTurturialNosapwning = false;
    bool isGenrator = false;  // respawning: each catch brings a free prey 8 s later, no end
    bool isadAllowed = true;

    void OnCreate() override;
    void OnUpdate() override;      // the test switch
    void OnLateUpdate() override;  // deaths by anything but a catch

    void StartFight();
    void PlayerEnter();
    void PlayerExit() { isPlayerEnter = false; }
    bool ReturnPlayerEnter() const { return isPlayerEnter; }
    std::shared_ptr<EnemyList> ReturnFighters() const { return enemyLive; }
    void ActivateDeactivateEnemies(bool activate);
    void ActivateDeactivateEnemiesTags(bool activate);
    void DeactivateEnemiesTag(platform::Ref<platform::GameObject> enemy);
    void AdsManageron(bool act);
    void EnemyDied(platform::Ref<platform::GameObject> enemy);
    void EndFight();
    void SpawnEnemy(int32_t count);
    void InvoikSpawnone() { SpawnEnemy(1); }
    void TutorialManagerNextSetup();
    platform::Routine DestroyAfterTime(platform::Ref<platform::GameObject> target, float delay);
    void AllReadyStartFight();

    // The fight's own enemies (placed at its start) not yet counted as dead.
    int32_t awaited() const { return static_cast<int32_t>(own_.size()); }
    bool ended() const { return ended_; }

    static void Messages(platform::MessageTable& t);

  private:
    // A random enemy template and spawn point (the lists must not be empty).
    std::pair<const platform::Template*, platform::Transform*> DrawSpawn() const;
    void CountDeath(platform::GameObject* enemy);
    // The end; one that nobody fought (nothing was placed) pays and shows nothing.
    void Finish(bool fought);

    EnemyList own_;  // placed by StartFight, each counted once when it dies or goes
    bool ended_ = false;
};

}  // namespace game
