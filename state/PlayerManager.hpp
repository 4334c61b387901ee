// The dinosaur index of the current run, and five older upgrade levels the game no longer raises.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"

namespace game {

class PlayerManager : public platform::Component {
  public:
    // The latest one created.
    static inline platform::Ref<PlayerManager> instance;

    std::string healthkey, biteForcekey, runspeedkey, radartimingkey, boastTimekey;
    int32_t health = 0, biteForce = 0, runspeed = 0, radartiming = 0, boastTime = 0;
    int32_t maxhealth = 0, maxbiteForce = 0, maxrunspeed = 0, maxradartiming = 0, maxboastTime = 0;
    // Not saved; the garage sets it when play starts.
    int32_t playerLevel = 0;

    void OnCreate() override;

    // Index 5 plays in the dark; any other restores the scene's light.
    void SetPlayerLevel(int32_t playerl);
    int32_t ReturnPlayerLevel() const { return playerLevel; }

    // Each raises its level by one and stores it (not flushed) while below its cap.
    void Upgradehealth();
    void UpgradebiteForce();
    void UpgradeRunSpeed();
    void UpgradeRadarTiming();
    void UpgradeBoastTime();
};

}  // namespace game
