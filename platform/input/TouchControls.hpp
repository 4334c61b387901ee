// The touch-input kit's on-screen controls: a stick that drives two virtual axes and a button
// that drives a virtual button. The front end moves them from the pointer; InputModule reads them
// through the front end's input source.
#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

// Dragging from its centre sets the axes to the offset over `radius`, each within [-1, 1].
class TouchStick : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 80.f;  // canvas pixels of full deflection
};

// Held while a pointer is down on it; its hit area is its image's, or `size`.
class TouchButton : public Component {
  public:
    std::string buttonName = "Jump";
};

}  // namespace platform
