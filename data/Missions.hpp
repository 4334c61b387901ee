// The main scene's missions: the mission fights of the game content (inactive until the rotation
// switches one on), the banner, the experience bar and level label, and the tutorial.
#pragma once

#include "platform/core/World.hpp"

namespace game {
class UIManager;
}

namespace game::data {

// Seconds between a fight's end and the next mission; the fights and the rotation agree on it.
inline constexpr float kMissionGap = 10.f;

// Builds the pieces under `game` (the game content) and the HUD canvas of `hud`; call after the
// HUD and the level are built. The scene's tutorial object ("Tutorial" under `game`) gets its
// steps and panel, or is made when the content has none.
void BuildMissions(platform::GameObject& game, UIManager& hud);

}  // namespace game::data
