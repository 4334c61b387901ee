// On the player's dinosaur: the current mission fight and its living enemies; a catch leaves it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class FightManager;

class PlayerFightController : public platform::Component {
  public:
    using EnemyList = std::vector<platform::Ref<platform::GameObject>>;

    static inline platform::Ref<PlayerFightController> instance;

    // The fight's own list; not kept alive here, so it goes with its fight.
    std::weak_ptr<EnemyList> enemyLive;
    platform::Ref<FightManager> fightManager;
    bool isFightAssign = false;
    platform::Ref<platform::GameObject> targetEnemy;
    float moveSpeed = 5.f;
    platform::Ref<platform::GameObject> pickupObject;

    void OnCreate() override { instance = *this; }

    // The current fight's live list, or none once that fight is gone (a gone fight is no fight).
    EnemyList* LiveList() const;
    bool HasFight() const { return LiveList() != nullptr; }

    void RemoveDeadEnemy(platform::Ref<platform::GameObject> caught);
    void AssignFightManager(platform::Ref<FightManager> fight);
    platform::Ref<platform::GameObject> FindNearestEnemy();
    void PickActive();
    void PickDeActive();
    void PickReActive();
    void BigAttack() {}
    void StartExternalShoot() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
