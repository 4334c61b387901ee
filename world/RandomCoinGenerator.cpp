/*
 * Gives a random coin amount per call and keeps no state in the component.
 */
#include "world/RandomCoinGenerator.hpp"

#include "platform/core/Random.hpp"

namespace game {

int32_t RandomCoinGenerator::GenerateCoins() const {
    return platform::Random::Range(100, 300);
}

}  // namespace game
