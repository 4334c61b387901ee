// The loader scene: the countdown to the next scene and the loading screen with one random
// picture and the player's records.
#pragma once

#include "platform/core/World.hpp"

namespace game::data {

// The game's name, as the loading screen shows it.
inline constexpr const char* kGameTitle = "DINO RAMPAGE";

// The pictures the loading screen draws one of.
inline constexpr const char* kLoadingPictures[] = {"LoadingTrex", "LoadingCity", "LoadingHills"};

void BuildLoaderScene(platform::World& world);

}  // namespace game::data
