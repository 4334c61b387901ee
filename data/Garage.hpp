// The garage's scene data: the panel, the preview models and their stage, the upgrade screen.
#pragma once

#include "platform/core/World.hpp"

namespace game {
class MenuManager;
class InfoPanelManger;
}  // namespace game

namespace game::data {

// Builds the garage panel under `canvas` and the models under `menuContent`; sets
// `menu.GaragePanel`, `menu.GarageContent` (both off), fills `info.infoPaneliner` (the stats) and
// `info.updatesPanel` (the upgrade screen) and sets `info.upgradeHandler`.
void BuildGarage(platform::GameObject& menuContent, platform::GameObject& canvas,
                 game::MenuManager& menu, game::InfoPanelManger& info);

}  // namespace game::data
