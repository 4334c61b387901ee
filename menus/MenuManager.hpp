// Switches the main scene between its menu content and its game content, the main panel and the
// garage panel, and quits on the back key.
#pragma once

#include <cstdint>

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
    // The menu interstitial, then the restart road.
    void OnStart() override;
    // The back key (the phone's back button) quits, whatever the time scale.
    void OnUpdate() override;

    // Menu content off, game content on.
    void GamePlay();
    // Back to the menu content with the results panel open; the run's end calls it once.
    void GamplaytoResult();
    // Main panel and menu camera off, garage panel and garage content on.
    void PlayButton();
    // The other way round.
    void GrageBackButton();
    void ShowMainPanel();
    void HideMainPanel();
    void ShowGragePanel();
    void HideGragePanel();
    // Loads the build index at once (after the frame).
    void LoadLoop(int32_t level);
    void RateUs() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
