// The autoplay's mission step: it walks the dinosaur into the mission fight that is on and
// hunts that fight's enemies until the fight is won.
#pragma once

#include "app/AutoPlay.hpp"

namespace app {

// Adds the step to `play`: while a mission fight is on and not yet won, the stick heads for it
// and then for its nearest enemy (the hunt's own buttons do the catching).
void AddMissionStep(AutoPlay& play);

}  // namespace app
