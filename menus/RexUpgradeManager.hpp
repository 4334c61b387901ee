// Each dinosaur's four ability levels (bite, speed, boost, radar; 0 to 5) and their prices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

// One dinosaur's upgrade keys, default levels and coin prices, in garage order.
struct UpgradeAbles {
    int32_t Bite = 0;  // default level when the key is absent
    std::string BiteKey;
    int32_t Speed = 0;
    std::string SpeedKey;
    int32_t Boost = 0;
    std::string BoostKey;
    int32_t Radar = 0;
    std::string RadarKey;
    std::vector<int32_t> upgradeCostsInCoins;  // entry k: price of level k to k + 1
};

class RexUpgradeManager : public platform::Component {
  public:
    std::vector<UpgradeAbles> rexUpgrades;  // by dinosaur index
    std::unordered_map<std::string, int32_t> upgradeLevels;

    void OnStart() override { LoadUpgradeLevels(); }

    void LoadUpgradeLevels();
    void SaveUpgradeLevels();
    // Ability codes: 1 bite, 2 speed, 3 boost, 4 radar; none for any other code or index.
    std::optional<std::string> GetabilityKey(int32_t index, int32_t casefor) const;
    int32_t GetUpgradeLevel(const std::string& abilityKey) const;
    int32_t ReturnAmount(int32_t index, int32_t amountfor) const;
    // Whether the cost list holds a price for the ability's next level.
    bool HasCost(int32_t index, int32_t amountfor) const;
    bool UpgradeAbilityForCoins(int32_t index, int32_t casefor);
    bool UpgradeAbilityForFree(int32_t index, int32_t casefor);
    int32_t GetupgrablesLevel(int32_t index, int32_t amountfor) const;

  private:
    bool Upgrade(int32_t index, int32_t casefor, bool forCoins);
};

}  // namespace game
