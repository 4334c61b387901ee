// The first run's tutorial: its steps, its panel, the meter and radar it freezes, and the
// completion mark stored under `tutorialkey`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class HungerManger;
class RadarManger;

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> instance;

    std::vector<platform::Ref<platform::GameObject>> tutorialSteps;
    int32_t currentStepIndex = 0;
    // Plain key of the completion mark (1 = done); read and written under this one key.
    std::string tutorialkey = "TutorialCompleted";
    bool tutorialCompleted = false;
    platform::Ref<platform::GameObject> TutorialPanel;
    std::vector<platform::Ref<platform::GameObject>> UnwadedObjects;
    platform::Ref<HungerManger> hungerManger;
    platform::Ref<RadarManger> radarManger;

    void OnStart() override;

    void NextStep();
    void ShowStep(int32_t stepIndex);
    void HideAllSteps();
    void TuturialOff();
    void HideAllUnwanted();

    static void Messages(platform::MessageTable& t);

  private:
    void Freeze(bool frozen);
};

}  // namespace game
