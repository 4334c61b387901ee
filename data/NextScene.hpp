// The scene the pause panel's next action leads to (through the loader): the level again, one
// loop on, entered at once with the selected dinosaur.
#pragma once

#include "platform/core/World.hpp"

namespace game::data {

void BuildNextScene(platform::World& world);

}  // namespace game::data
