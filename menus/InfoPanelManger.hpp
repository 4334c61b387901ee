// The menu's info, upgrade, goals and result panels and the menu camera's views.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class UpgradeHandler;

class InfoPanelManger : public platform::Component {
  public:
    static inline platform::Ref<InfoPanelManger> instance;

    platform::Ref<platform::GameObject> infoPanel;
    platform::Ref<platform::GameObject> Mainpanel;
    platform::Ref<platform::GameObject> Camera;  // the menu camera, with an animator
    platform::Ref<platform::GameObject> ResultPanel;
    platform::Ref<platform::GameObject> infoPaneliner;  // info sub-panel
    platform::Ref<platform::GameObject> updatesPanel;   // upgrade sub-panel
    platform::Ref<platform::GameObject> GoalsPanel;
    platform::Ref<platform::StyledText> NameText;
    platform::Ref<UpgradeHandler> upgradeHandler;

    void OnStart() override { instance = *this; }

    void MenuToInfoPanelinfo();
    void MenuToInfoPanelupGrade();
    void MenuToInfoPanelGoals();
    // The camera to the result view, the menu panel off, the results panel on.
    void MenuToResult();
    // Back to the menu view; leaves the in-run upgrade mode if it was on.
    void Infortomenu();
    // Through the loader to a freshly loaded main scene.
    void Resultomenu();
    void HideAll();
    void infpanelinerShow();
    // The shown garage dinosaur's name.
    void UpdateText();
    void updatesPanelShow();
    void GoalsPanelShow();

    static void Messages(platform::MessageTable& t);

  private:
    void Trigger(const char* trigger);
    void OpenInfo();  // the info view, the main panel off, the info panel on
};

// Stands beside InfoPanelManger in the scene; it holds nothing and does nothing.
class InfoPaneManger : public platform::Component {};

}  // namespace game
