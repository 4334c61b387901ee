// Relay from the older upgrade levels to the meters; nothing in the game calls it.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class PlayerManager;
class HungerManger;
class RadarManger;
class BoastManger;

class PowerUpsManger : public platform::Component {
  public:
    static inline platform::Ref<PowerUpsManger> instance;

    platform::Ref<PlayerManager> playervalues;
    platform::Ref<HungerManger> hm;
    platform::Ref<RadarManger> rm;
    platform::Ref<BoastManger> bm;
    int32_t dinoLevel = 0;

    void OnStart() override;

    void PlayerAssigner(platform::Ref<PlayerManager> values);
    void StartHunger();
    void StartRadar();
    void StartBoast();
    void SetdinoLevel(int32_t level) { dinoLevel = level; }
    int32_t ReturndinoLevel() const { return dinoLevel; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
