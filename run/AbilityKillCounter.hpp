// Two stored kill counters for the special abilities, under keys the caller gives. Lives across
// scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"

namespace game {

class SpecialAbilityKillCounter : public platform::Component {
  public:
    static inline platform::Ref<SpecialAbilityKillCounter> Instance;

    std::string AllyDinosKilledKey = "AllyDinosKilled";
    std::string PredatorDinosKilledKey = "PredatorDinosKilled";
    int32_t allyDinosKilled = 0;
    int32_t predatorDinosKilled = 0;

    void OnCreate() override;

    // Sets both keys and loads both counts from them (0 when absent).
    void SetAllayAndEnemy(std::string Allykey, std::string enemykey);
    // Each adds one, stores it under its key and saves the store.
    void AddAllyDinoKill();
    void AddPredatorDinoKill();
    int32_t GetAllyDinosKilled() const { return allyDinosKilled; }
    int32_t GetPredatorDinosKilled() const { return predatorDinosKilled; }
    // Both counts 0, stored and saved.
    void ResetStats();

  private:
    void LoadOnce();
    bool loaded_ = false;
};

}  // namespace game
