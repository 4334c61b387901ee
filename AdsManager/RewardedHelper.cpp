/*
 * Switches one label between an offer text and a result text, hiding the button with the result
 * and bringing it back on reset. The handlers are registered by string name in a message table.
 */
#include "AdsManager/RewardedHelper.hpp"

#include <string>

#include "platform/core/GameObject.hpp"

namespace game {

namespace {
const platform::Color kGreen{0.f, 1.f, 0.f, 1.f};
}

void RewardedHelper::Messages(platform::MessageTable& t) {
    t.Add("UpdateText", &RewardedHelper::UpdateText);
    t.Add("ResetUpdateText", &RewardedHelper::ResetUpdateText);
    t.Add("RewardCoins", &RewardedHelper::RewardCoins);
    t.Add("DoubleCoins", &RewardedHelper::DoubleCoins);
}

void RewardedHelper::UpdateText(int32_t coinstext) {
    platform::Text& label = *RewardText;
    // The number is shown as passed, with no doubling here: 200 gives "Doubled :200".
    label.text = "Doubled :" + std::to_string(coinstext);
    label.color = kGreen;
    ButtonDoubleit->SetActive(false);
}

void RewardedHelper::ResetUpdateText() {
    platform::Text& label = *RewardText;
    label.text = "Double It:";
    label.color = kGreen;
    ButtonDoubleit->SetActive(true);
}

}  // namespace game
