// Where the main scene's widgets sit on the game's 1280x720 canvas, their sizes, the keys that
// work its buttons, and its touch controls: what a window needs to show and play the screens.
#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/World.hpp"

namespace game::data {

// Applies the layout to the scene built so far; widgets a scene does not have are skipped.
void ApplyScreenLayout(platform::World& world);

// The canvas place the layout gives a widget's path, if it gives one.
std::optional<glm::vec2> ScreenPlace(std::string_view path);

}  // namespace game::data
