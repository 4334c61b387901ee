// Marks an effect object; it has no behaviour.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class ParticleSplash : public platform::Component {};

}  // namespace game
