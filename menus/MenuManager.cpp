#include "menus/MenuManager.hpp"

#include "menus/InfoPanelManger.hpp"
#include "platform/core/Log.hpp"

namespace game {

namespace {

void Switch(const platform::Ref<platform::GameObject>& root, bool on, const char* field) {
    if (platform::GameObject* o = root.Get())
        o->SetActive(on);
    else
        platform::Log::Warning(std::string("MenuManager: ") + field + " is not set.");
}

}  // namespace

void MenuManager::GamePlay() {
    Switch(MenuContant, false, "MenuContant");
    Switch(GameContant, true, "GameContant");
}

void MenuManager::GamplaytoResult() {
    Switch(MenuContant, true, "MenuContant");
    Switch(GameContant, false, "GameContant");
    InfoPanelManger* info = InfoPanelManger::instance.Get();
    // Entering play at the scene's start (the restart road) switches the menu off before its
    // panels have started and registered; the panels are then found in the menu content.
    if (!info && MenuContant) info = MenuContant->GetComponentInChildren<InfoPanelManger>(true);
    if (info)
        info->MenuToResult();
    else
        platform::Log::Error(
            "MenuManager: no InfoPanelManger in the scene; the results panel stays shut.");
}

}  // namespace game
