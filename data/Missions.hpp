// The main scene's missions: the mission fights of the game content (inactive until the rotation
// switches one on), the banner, the experience bar and level label, and the tutorial.
#pragma once

#include <iosfwd>

#include "platform/core/World.hpp"

namespace game {
class UIManager;
}

namespace game::data {

// Builds the pieces under `game` (the game content) and the HUD canvas of `hud`; call after the
// HUD and the level are built. The scene's tutorial object ("Tutorial" under `game`) gets its
// steps and panel, or is made when the content has none.
void BuildMissions(platform::GameObject& game, UIManager& hud);

// The player level and experience, and what the save kit's file holds of them, for the runner.
void DescribeMissions(std::ostream& out);

}  // namespace game::data
