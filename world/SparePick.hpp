// The spawners' random pick: [0, count - 1), so the last template or point of a list is a spare
// that is never drawn (0 for a list of one).
#pragma once

#include "platform/core/Random.hpp"

namespace game {

inline int SparePick(int count) {
    return platform::Random::Range(0, count - 1);
}

}  // namespace game
