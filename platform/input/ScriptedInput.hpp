// An input source driven by code: tests and replays set axes and press buttons frame by frame.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSource.hpp"

namespace platform {

class ScriptedInput : public InputSource {
  public:
    // Stays until changed.
    void SetAxis(std::string_view name, float value);
    // Held for the next sample only, then released (unless also held with Hold).
    void Press(std::string_view button);
    void Hold(std::string_view button);
    void Release(std::string_view button);
    void SetKey(Key key, bool held);
    void PressKey(Key key);
    // Axes to 0, everything released.
    void ReleaseAll();

    void Sample(InputSnapshot& out) override;

  private:
    struct ButtonState {
        std::string name;
        bool held = false;
        bool pulse = false;
    };
    ButtonState& Button(std::string_view name);

    InputSnapshot axes_;  // only its axes are used
    std::vector<ButtonState> buttons_;
    std::bitset<kKeyCount> keysHeld_;
    std::bitset<kKeyCount> keysPulsed_;
};

}  // namespace platform
