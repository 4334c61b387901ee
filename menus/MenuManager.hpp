// Switches the main scene between its menu content and its game content.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class MenuManager : public platform::Component {
  public:
    static inline platform::Ref<MenuManager> instance;

    platform::Ref<platform::GameObject> FreeC;
    platform::Ref<platform::GameObject> FreeJ;
    platform::Ref<platform::GameObject> GaragePanel;
    platform::Ref<platform::GameObject> MainPanel;
    platform::Ref<platform::GameObject> MainCamera;
    platform::Ref<platform::GameObject> GarageContent;
    platform::Ref<platform::GameObject> GameContant;  // root of the game content
    platform::Ref<platform::GameObject> MenuContant;  // root of the menu content

    void OnCreate() override { instance = *this; }

    // Menu content off, game content on.
    void GamePlay();
    // Back to the menu content with the results panel open; the run's end calls it once.
    void GamplaytoResult();

    static void Messages(platform::MessageTable& t) {
        t.Add("GamePlay", &MenuManager::GamePlay);
        t.Add("GamplaytoResult", &MenuManager::GamplaytoResult);
    }
};

}  // namespace game
