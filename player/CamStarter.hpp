// On the camera template: tells the spawner the camera has started, so the dinosaur may follow.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class CamStarter : public platform::Component {
  public:
    void OnStart() override;
};

}  // namespace game
