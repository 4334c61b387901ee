// The menu's daily reward: the prize list, the panel with its seven day tiles and buttons, the
// menu button and countdown that open it, and the kit kept across loads.
#pragma once

#include <array>
#include <cstdint>

namespace platform {
class GameObject;
}  // namespace platform

namespace game {
class DailyRewardHandler;
}  // namespace game

namespace game::data {

// Prize of day d at entry d - 1; days 5 and 7 pay gems, the rest coins.
inline constexpr std::array<int32_t, 7> kDailyPrizes{100, 150, 200, 300, 2, 500, 5};

// Builds the daily-reward panel (hidden) under `canvas` and its open button and menu countdown
// under `mainPanel`; the panel hides `mainPanel` while open.
DailyRewardHandler& BuildDailyReward(platform::GameObject& canvas, platform::GameObject& mainPanel);

}  // namespace game::data
