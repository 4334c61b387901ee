// The first run's tutorial: its completion mark and the key it is stored under.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> instance;

    std::vector<platform::Ref<platform::GameObject>> tutorialSteps;
    int currentStepIndex = 0;
    // Plain key of the completion mark (1 = done).
    std::string tutorialkey = "TutorialCompleted";
    bool tutorialCompleted = false;
    platform::Ref<platform::GameObject> TutorialPanel;
    std::vector<platform::Ref<platform::GameObject>> UnwadedObjects;

    void OnStart() override;
};

}  // namespace game
