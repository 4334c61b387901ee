// The device's current number format, as far as the game's displays use it.
#pragma once

#include <string>

namespace game {

struct NumberFormat {
    // Between groups of three integer digits; the front end sets it from the device's locale.
    static inline std::string groupSeparator = ",";
};

}  // namespace game
