// The shop screen: opens over the main panel with the garage models hidden, and switches tabs.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class BiteBazarManager : public platform::Component {
  public:
    static inline platform::Ref<BiteBazarManager> instance;

    platform::Ref<platform::GameObject> BiteBazrPanel;
    platform::Ref<platform::GameObject> Mainpanel;
    platform::Ref<platform::GameObject> GemsPaneliner;
    platform::Ref<platform::GameObject> CoinsPanel;
    platform::Ref<platform::GameObject> ForYouPanel;
    platform::Ref<platform::StyledText> NameText;

    void OnStart() override { instance = *this; }

    // Always opens on the gems tab.
    void MenuToBiiteBazar();
    // The garage's dinosaur is shown again.
    void BiiteBazarToMenu();
    void HideAll();
    void GemspanelinerShow();
    void CoinsPanelShow();
    void GoalsPanelShow();  // the ForYouPanel tab
    void UpdateText();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
