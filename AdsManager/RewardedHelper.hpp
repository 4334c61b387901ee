// The two texts of a double-it offer.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class RewardedHelper : public platform::Component {
  public:
    // OnStart overwrites this, so it refers to the helper that started last.
    static inline platform::Ref<RewardedHelper> instance;

    // UpdateText and ResetUpdateText dereference both refs unchecked, so both must be set before
    // either runs.
    platform::Ref<platform::Text> RewardText;
    platform::Ref<platform::GameObject> ButtonDoubleit;

    void OnStart() override { instance = *this; }
    void UpdateText(int32_t coinstext);
    void ResetUpdateText();
    void RewardCoins() {}
    void DoubleCoins() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
