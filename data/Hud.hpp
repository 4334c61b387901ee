// The in-run HUD of the game content: the HUD hub with its panels, templates and labels, the
// meters and their bars, the clocks, the score, and the touch rig bound to the controls.
#pragma once

#include <optional>

#include "platform/core/World.hpp"

namespace game {
class TrexButtonController;
class UIManager;
}  // namespace game

namespace game::data {

// The name whose hashed key holds the best survival time.
inline constexpr const char* kBestSurvivalKey = "BestSurvivalTime";

struct HudOptions {
    // Seconds on the timed mode's clock; none: the scene has no timed mode (and no Timer).
    std::optional<float> timedModeSeconds;
    // The meter's start value until a dinosaur is chosen.
    float meterStart = 100.f;
    float starvingThreshold = 30.f;
};

// Builds the HUD canvas under `parent`, with the pause button and panel; `controls` receives the
// rig's press and release bindings, `sceneCamera` is the camera that shows the level until the
// player camera takes over.
UIManager& BuildHud(platform::GameObject& parent, TrexButtonController& controls,
                    platform::GameObject& sceneCamera, const HudOptions& options);

}  // namespace game::data
