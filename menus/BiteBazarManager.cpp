#include "menus/BiteBazarManager.hpp"

namespace game {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void BiteBazarManager::Messages(platform::MessageTable& t) {
    t.Add("MenuToBiiteBazar", &BiteBazarManager::MenuToBiiteBazar);
    t.Add("BiiteBazarToMenu", &BiteBazarManager::BiiteBazarToMenu);
    t.Add("GemspanelinerShow", &BiteBazarManager::GemspanelinerShow);
    t.Add("CoinsPanelShow", &BiteBazarManager::CoinsPanelShow);
    t.Add("GoalsPanelShow", &BiteBazarManager::GoalsPanelShow);
    t.Add("UpdateText", &BiteBazarManager::UpdateText);
}

void BiteBazarManager::MenuToBiiteBazar() {
    SetActive(Mainpanel, false);
    SetActive(BiteBazrPanel, true);
    GemspanelinerShow();
}

void BiteBazarManager::BiiteBazarToMenu() {
    SetActive(Mainpanel, true);
    SetActive(BiteBazrPanel, false);
}

void BiteBazarManager::HideAll() {
    SetActive(GemsPaneliner, false);
    SetActive(CoinsPanel, false);
    SetActive(ForYouPanel, false);
}

void BiteBazarManager::GemspanelinerShow() {
    HideAll();
    SetActive(GemsPaneliner, true);
}

void BiteBazarManager::CoinsPanelShow() {
    HideAll();
    SetActive(CoinsPanel, true);
}

void BiteBazarManager::GoalsPanelShow() {
    HideAll();
    SetActive(ForYouPanel, true);
}

void BiteBazarManager::UpdateText() {}

}  // namespace game
