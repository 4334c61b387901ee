// Where raw input comes from: the desktop front end, a touch rig or a test script.
#pragma once

#include "platform/input/InputSnapshot.hpp"

namespace platform {

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Called once per frame with a cleared snapshot: write the current raw axes, held buttons
    // and held keys. A tap shorter than a frame should be reported as held for one sample.
    virtual void Sample(InputSnapshot& out) = 0;
};

}  // namespace platform
