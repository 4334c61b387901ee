// The distance walked: this launch's, the longest and the total, with a history, and the distance
// achievement. Lives across scene loads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class DistanceManager : public platform::Component {
  public:
    static inline platform::Ref<DistanceManager> Instance;

    static constexpr std::string_view TotalDistanceKey = "TotalDistance";
    static constexpr std::string_view HighestDistanceKey = "HighestDistance";
    static constexpr std::string_view DistanceHistoryKey = "DistanceHistory";

    std::array<std::string, 12> PlayerAchivementKeysArray;
    // World distance units, by dinosaur index.
    std::array<int32_t, 12> PlayerAchivementDistanceArray{500,   1000,  2000,  4000,  5000,  10000,
                                                          15000, 20000, 25000, 30000, 35000, 40000};
    std::string PlayerAchivementKey;
    float PlayerAchivementDistance = 0.f;
    float totalDistance = 0.f;
    float highestDistance = 0.f;
    float currentDistance = 0.f;
    std::string distanceHistory;  // "F2" values, each followed by a space
    platform::Ref<platform::StyledText> distanceText;

    DistanceManager();
    void OnStart() override;

    void UpdateDistance(float val);
    void UpdateUI();

  private:
    void Load();
    void Save() const;

    bool warnedNoAchievements_ = false;
};

}  // namespace game
