// The in-run HUD of the game content: the HUD hub with its panels, templates and labels, the
// meters and their bars, the clocks, the score, and the touch rig bound to the controls.
#pragma once

#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {
class TrexButtonController;
class UIManager;
}  // namespace game

namespace game::data {

// The name whose hashed key holds the best survival time.
inline constexpr const char* kBestSurvivalKey = "BestSurvivalTime";

// The save-me panel's countdown: the whole seconds the run's countdown has left, each frame.
class SaveMeCountdown : public platform::Component {
  public:
    platform::Ref<platform::StyledText> label;

    void OnEnable() override { Show(); }
    void OnUpdate() override { Show(); }

  private:
    void Show();
};

// The in-run settings panel's sound switch: it shows the menu settings' sound switch when the
// panel opens, and a change is made on that switch, so both show one stored setting.
class InRunSoundSwitch : public platform::Component {
  public:
    platform::Ref<platform::Slider> slider;  // this panel's
    void OnCreate() override;
    void OnEnable() override;
};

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
