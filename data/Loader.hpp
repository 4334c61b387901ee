// The loader scene: the countdown to the next scene and the loading screen with one random
// picture and the player's records.
#pragma once

#include "platform/core/World.hpp"

namespace game::data {

// The pictures the loading screen draws one of.
inline constexpr const char* kLoadingPictures[] = {"LoadingTrex", "LoadingCity", "LoadingHills"};

void BuildLoaderScene(platform::World& world);

}  // namespace game::data
