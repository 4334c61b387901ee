// The loading screen: one random picture and the player's records.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class LoadingScreenManager : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> objectsToActivate;  // the pictures
    platform::Ref<platform::Text> highScoreText;
    platform::Ref<platform::Text> survivalTimeText;
    platform::Ref<platform::Text> bestKillsText;  // declared only
    int32_t highScore = 0;                        // declared only
    int32_t bestKills = 0;                        // declared only
    float survivalTime = 0.f;                     // declared only

    void OnEnable() override { Selector(); }

    // Shows exactly one picture, drawn at random, then the records.
    void Selector();
    // Best score and best survival time ("73.25s"); left as they are without their sources.
    void UpdateTextFields();
};

}  // namespace game
