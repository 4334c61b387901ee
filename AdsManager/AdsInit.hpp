// Starts the advertising SDK when the scene creates it; nothing waits for the initialisation.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class AdsInit : public platform::Component {
  public:
    void OnCreate() override;
};

}  // namespace game
