// The game's reads of keyboard keys (and the phone's back button, mapped to Escape).
#pragma once

#include "platform/input/Key.hpp"

namespace platform {

// Reads the current world's InputModule; false without a world, module or source.
class Keyboard {
  public:
    static bool IsHeld(Key key);
    static bool WentDown(Key key);  // this frame; in a physics step, the first step after it
    static bool WentUp(Key key);    // the same
};

}  // namespace platform
