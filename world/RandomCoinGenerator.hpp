// Draws the coins a kill pays.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class RandomCoinGenerator : public platform::Component {
  public:
    static inline platform::Ref<RandomCoinGenerator> instance;

    // Older tuning values; the draw does not use them.
    int32_t DesiredOutcome = 3;
    int32_t ProbabilityDenominator = 10;
    int32_t minCoins = 10;
    int32_t maxCoins = 50;

    void OnCreate() override { instance = *this; }

    // 100..299.
    int32_t GenerateCoins() const;
};

}  // namespace game
