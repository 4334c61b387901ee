// Builds the city blocks and borders at their templates' own poses.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class SpawnCity : public platform::Component {
  public:
    const platform::Template* CityBlock1 = nullptr;
    const platform::Template* CityBlock2 = nullptr;
    const platform::Template* CityBoarders = nullptr;

    void OnCreate() override;
};

}  // namespace game
