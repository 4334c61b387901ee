// The survival clock: how long the dinosaur has lived this run, the stored best time, and the
// survival achievement of the dinosaur played.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class SurvialTimer : public platform::Component {
  public:
    static inline platform::Ref<SurvialTimer> instance;

    float max = 0.f;             // best time in seconds, as stored when the run began
    std::string keyforsurvival;  // its name is hashed into the best time's key
    float timer = 0.f;           // this run's seconds
    bool lessthenMax = false;    // show the margin over the best time
    platform::Ref<platform::StyledText> timertext;
    platform::Ref<platform::StyledText> maxText;
    // Seconds, by dinosaur index.
    std::array<int32_t, 12> PlayerAchivementSurvivalTimeArray{2,  4,  6,  7,  8,  10,
                                                              12, 12, 14, 16, 18, 20};
    std::string PlayerAchivementKey;
    float PlayerAchivementSurvivalTime = 0.f;
    std::array<std::string, 12> PlayerAchivementKeysArray;
    bool isAchived = false;

    SurvialTimer();
    void OnCreate() override;
    void OnUpdate() override;

    void UpdateMax();
    // "mm ss" from a minute on (minutes at least two digits), "ss" below.
    static std::string ConvertToTimeString(float t);
    void AddTime(float t) { timer += t; }
    float GetHighSurvivalTime() const { return max; }

  private:
    // The run's seconds summed in double: a float sum of frame times is seconds off within an
    // hour.
    double elapsed_ = 0.0;
};

}  // namespace game
