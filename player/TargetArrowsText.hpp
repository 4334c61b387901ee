// The radar's arrows with their distance labels; the spawner gives it the player camera.
#pragma once

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"

namespace game {

class TargetArrowsText : public platform::Component {
  public:
    platform::Ref<platform::Camera> cam;  // the player camera
};

}  // namespace game
