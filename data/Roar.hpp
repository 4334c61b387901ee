// The roar's scene pieces in the game content: the roar camera on its path, the roar overlay, and
// the super-power cooldown with one ability button per dinosaur index.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace game {
class TrexButtonController;
class UIManager;
}  // namespace game

namespace game::data {

// Seconds of the super-power cooldown, and of the first countdown of a run.
inline constexpr float kSuperPowerCooldown = 30.f;
inline constexpr float kSuperPowerFirst = 20.f;

// The roar's flash over the view: how see-through it starts and how fast it fades away.
inline constexpr float kFlashAlpha = 0.4f;
inline constexpr float kFlashSeconds = 0.5f;

// Fades its object's image from `startAlpha` to nothing over `seconds` of game time each time
// the object is shown.
class FlashFade : public platform::Component {
  public:
    float startAlpha = kFlashAlpha;
    float seconds = kFlashSeconds;

    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Apply();
    float age_ = 0.f;
};

// Builds the pieces under `game` and the HUD of `hud`, and hands the roar's objects and camera to
// `controls`; each ability button, shown when the super power is ready, starts the roar.
void BuildRoar(platform::GameObject& game, TrexButtonController& controls, UIManager& hud);

}  // namespace game::data
