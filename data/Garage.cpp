#include "data/Garage.hpp"

#include "menus/InfoPanelManger.hpp"
#include "menus/MenuManager.hpp"

namespace game::data {

void BuildGarage(platform::GameObject& menuContent, platform::GameObject& canvas,
                 game::MenuManager& menu, game::InfoPanelManger& info) {
    (void)menuContent;
    (void)canvas;
    (void)menu;
    (void)info;
}

}  // namespace game::data
