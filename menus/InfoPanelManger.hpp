// The menu's info, upgrade, goals and result panels and the menu camera's views.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class InfoPanelManger : public platform::Component {
  public:
    static inline platform::Ref<InfoPanelManger> instance;

    platform::Ref<platform::GameObject> infoPanel;
    platform::Ref<platform::GameObject> Mainpanel;
    platform::Ref<platform::GameObject> Camera;  // the menu camera, with an animator
    platform::Ref<platform::GameObject> ResultPanel;
    platform::Ref<platform::GameObject> infoPaneliner;
    platform::Ref<platform::GameObject> updatesPanel;
    platform::Ref<platform::GameObject> GoalsPanel;
    platform::Ref<platform::StyledText> NameText;

    void OnStart() override { instance = *this; }

    // The camera to the result view, the menu panel off, the results panel on.
    void MenuToResult();

    static void Messages(platform::MessageTable& t) {
        t.Add("MenuToResult", &InfoPanelManger::MenuToResult);
    }
};

}  // namespace game
