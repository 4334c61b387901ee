// The main scene's missions: the mission fights of the game content (inactive until the rotation
// switches one on), the banner, the experience bar and level label, and the tutorial.
#pragma once

#include <iosfwd>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {
class FightManager;
class UIManager;
}  // namespace game

namespace game::data {

// The tags of the fights' beacons, which the HUD's beacon arrows point at: the tutorial's and
// the missions'.
inline constexpr const char* kTutorialBeaconTag = "TutorialBeacon";
inline constexpr const char* kBeaconTag = "Beacon";

// The tutorial fight's step on the tutorial panel: its lines are shown while the fight (the
// step object this sits on) is, and count the prey still to catch.
class FightStepCaption : public platform::Component {
  public:
    platform::Ref<platform::GameObject> caption;  // the step's lines on the panel
    platform::Ref<platform::StyledText> progress;
    platform::Ref<FightManager> fight;

    void OnEnable() override;
    void OnUpdate() override { Show(); }
    void OnDisable() override;

  private:
    void Show();
    int shown_ = -1;  // the count on the panel now; -1: none yet, -2: all caught
};

// Builds the pieces under `game` (the game content) and the HUD canvas of `hud`; call after the
// HUD and the level are built. The scene's tutorial object ("Tutorial" under `game`) gets its
// steps and panel, or is made when the content has none.
void BuildMissions(platform::GameObject& game, UIManager& hud);

// The player level and experience, and what the save kit's file holds of them, for the runner.
void DescribeMissions(std::ostream& out);

}  // namespace game::data
