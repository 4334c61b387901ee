// One sample of the raw input state: virtual axes and buttons by name, and held keys.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.hpp"

namespace platform {

// Filled by an input source once per frame. Clear() keeps the names, so a source that reports
// the same controls every frame allocates nothing after the first.
struct InputSnapshot {
    struct Axis {
        std::string name;
        float value = 0.f;  // raw, in [-1, 1]
    };
    struct Button {
        std::string name;
        bool held = false;
    };

    std::vector<Axis> axes;
    std::vector<Button> buttons;
    std::bitset<kKeyCount> keys;  // held keys

    // Values outside [-1, 1] are clamped; NaN reads as 0.
    void SetAxis(std::string_view name, float value);
    void SetButton(std::string_view name, bool held);
    void SetKey(Key key, bool held);

    float AxisValue(std::string_view name) const;
    bool ButtonHeld(std::string_view name) const;
    bool KeyHeld(Key key) const;

    // Every value back to 0 / released; names stay.
    void Clear();
};

}  // namespace platform
