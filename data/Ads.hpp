// The ad scheduler's object (SDK start-up, catalogue access, the three ad controllers, the
// rewarded dispatch's debug label) and the HUD's rewarded-ad buttons.
#pragma once

namespace platform {
class World;
class GameObject;
}  // namespace platform

namespace game {
class AdsManager;
}

namespace game::data {

// The reward type of the save-me panel's free-revive button: revive and hide the button.
inline constexpr int kFreeReviveReward = 3;
// The reward type of the hunt's double-reward panel: its coins paid twice.
inline constexpr int kDoubleHuntReward = 6;

// Builds the ads object at the scene's root.
AdsManager& BuildAds(platform::World& w);
// Binds the rewarded-ad buttons of the HUD found under `gameContent`: the save-me panel's free
// revive and the double-reward panel's double-it.
void BindRewardedButtons(platform::GameObject& gameContent);

}  // namespace game::data
