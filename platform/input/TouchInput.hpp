// The game's reads of the on-screen controls: virtual axes and buttons by name.
#pragma once

#include <string_view>

namespace platform {

class InputModule;

// Reads the current world's InputModule; without a world, module or source every read is 0 or
// false. Values hold for the whole frame; inside a physics step the went-down and let-go reads
// answer for the first step after the edge instead (see InputModule).
class TouchInput {
  public:
    static float GetAxis(std::string_view name);       // smoothed
    static float GetAxisRaw(std::string_view name);    // as the source reported it
    static bool GetButton(std::string_view name);      // held
    static bool GetButtonDown(std::string_view name);  // went down this frame (or before this step)
    static bool GetButtonUp(std::string_view name);  // was let go this frame (or before this step)

    static InputModule* Active();
};

}  // namespace platform
