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

    std::shared_ptr<EnemyList> enemyLive;  // the fight's own list, shared with it
    platform::Ref<FightManager> fightManager;
    bool isFightAssign = false;
    platform::Ref<platform::GameObject> targetEnemy;
    float moveSpeed = 5.f;
    platform::Ref<platform::GameObject> pickupObject;

    void OnCreate() override { instance = *this; }

    void RemoveDeadEnemy(platform::Ref<platform::GameObject> caught);
};

}  // namespace game
