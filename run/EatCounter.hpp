// Prey eaten and enemies killed, this run, in all and per dinosaur, with the per-dinosaur prey
// and enemy achievements. Lives with the main scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/World.hpp"

namespace game {

class EatCounter : public platform::Component {
  public:
    static inline platform::Ref<EatCounter> instance;

    // Plain key names, not hashed.
    static constexpr std::string_view TotalEatCountKey = "TotalEatCount";
    static constexpr std::string_view HighestEatCountKey = "HighestEatCount";

    std::string PlayerEatCountKey;
    std::string PlayerHighestEatKey;
    std::string PlayerEnemyCountKey;
    std::string PlayerEatAchivCountKey;
    std::string PlayerEnemyCountAchivKey;
    int32_t PlayerEatAchivCountScore = 0;
    int32_t PlayerEnemyCountAchivScore = 0;
    int32_t eatCount = 0;
    int32_t totalEatCount = 0;
    int32_t highestEatCount = 0;
    int32_t eatCountForPlayer = 0;
    int32_t highestEatCountForPlayer = 0;
    int32_t enemyEatCount = 0;
    int32_t enemyTotalEatCount = 0;
    std::array<std::string, 12> PlayerAchivementPreyKeysArray;
    std::array<int32_t, 12> PlayerAchivementPreyScoreArray{50,  100, 200,  250,  400,  500,
                                                           600, 700, 1000, 1400, 1500, 800};
    std::array<std::string, 12> PlayerAchivementPredatorKeysArray;
    std::array<int32_t, 12> PlayerAchivementPredatorScoreArray{5,   8,   15,  30,  70,  250,
                                                               300, 350, 400, 400, 500, 800};

    EatCounter();
    void OnStart() override;

    void AddEat();
    void AddEnemyEat();
    int32_t GetHighestKills() const { return highestEatCount; }

    // The dinosaur whose per-dinosaur counts are kept, or -1 before one is known.
    int dinosaurIndex() const { return dinosaur_; }

  private:
    // Follows the dinosaur of the run (PlayerManager), loading that dinosaur's keys and counts.
    void FollowPlayedDinosaur();
    void LoadDinosaur(int index);
    void Report(const std::string& achievementId) const;
    void Save() const;

    int dinosaur_ = -1;
    bool warnedNoDinosaur_ = false;
};

}  // namespace game
