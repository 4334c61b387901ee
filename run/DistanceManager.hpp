// The distance walked: this launch's, the longest and the total, with a history of the latest
// steps, and the distance achievement of the dinosaur being played. Lives across scene loads.
#pragma once

#include <array>
#include <cstddef>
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
    // The history keeps this many of the latest entries.
    static constexpr size_t kHistoryEntries = 100;

    std::array<std::string, 12> PlayerAchivementKeysArray;
    // World distance units, by dinosaur index.
    std::array<int32_t, 12> PlayerAchivementDistanceArray{500,   1000,  2000,  4000,  5000,  10000,
                                                          15000, 20000, 25000, 30000, 35000, 40000};
    std::string PlayerAchivementKey;
    float PlayerAchivementDistance = 0.f;
    float totalDistance = 0.f;
    float highestDistance = 0.f;
    float currentDistance = 0.f;
    std::string distanceHistory;  // "F2" values, each followed by a space; the latest 100
    platform::Ref<platform::StyledText> distanceText;

    DistanceManager();
    void OnStart() override;

    void UpdateDistance(float val);
    void UpdateUI();

    // The dinosaur whose distance achievement is in use, or -1 before one is known.
    int dinosaurIndex() const { return dinosaur_; }

  private:
    void Load();
    void Save() const;
    // Follows the dinosaur of the current run (PlayerManager) into the slot.
    void FollowPlayedDinosaur();
    void AppendHistory(float value);

    int dinosaur_ = -1;
    size_t historyEntries_ = 0;
    bool warnedNoAchievements_ = false;
    bool warnedBadIndex_ = false;
};

}  // namespace game
