// The run's score, the stored best score with its leaderboard report, and the score achievement.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class ScoreSystem : public platform::Component {
  public:
    static inline platform::Ref<ScoreSystem> instance;

    int32_t Score = 0;
    int32_t HighScore = 0;  // as stored when the run began
    platform::Ref<platform::Text> ScoreText;
    std::string HighKey;              // hashed "HighKey"
    std::string PlayerAchivementKey;  // the score achievement

    ScoreSystem();
    void OnStart() override;

    void AddScore(int32_t s);
    void CheckForHighScore();
    int32_t GetHighScore() const { return HighScore; }
};

}  // namespace game
