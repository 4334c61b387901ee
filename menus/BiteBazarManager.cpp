/*
 * Switches between the main panel and the shop panel and keeps one shop tab open at a time.
 * Opening hides the garage's models and closing has the garage load its current dinosaur again, so
 * the two calls belong in pairs. The garage's current index is read here but not changed.
 */
#include "menus/BiteBazarManager.hpp"

#include "menus/CarGarageHandler.hpp"
#include "menus/RexNameManger.hpp"
#include "platform/core/Log.hpp"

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

// A missing garage is only logged; the panels still switch.
void BiteBazarManager::MenuToBiiteBazar() {
    if (CarGarageHandler* garage = CarGarageHandler::instance.Get())
        garage->AllFalse();
    else
        platform::Log::Warning("BiteBazarManager: no garage; its models stay as they are.");
    SetActive(Mainpanel, false);
    SetActive(BiteBazrPanel, true);
    GemspanelinerShow();
}

void BiteBazarManager::BiiteBazarToMenu() {
    SetActive(Mainpanel, true);
    SetActive(BiteBazrPanel, false);
    // LoadContant brings back the model that AllFalse hid, and the selected mark too if this
    // dinosaur is unlocked and selected.
    if (CarGarageHandler* garage = CarGarageHandler::instance.Get())
        garage->LoadContant(garage->current);
    else
        platform::Log::Warning("BiteBazarManager: no garage; no dinosaur is shown again.");
}

// Each tab method calls this first and then shows its own panel, which is what keeps two tabs from
// being open together.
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

void BiteBazarManager::UpdateText() {
    platform::StyledText* label = NameText.Get();
    const CarGarageHandler* garage = CarGarageHandler::instance.Get();
    const RexNameManger* names = RexNameManger::instance.Get();
    if (!label || !garage || !names) {
        platform::Log::Warning("BiteBazarManager: no name label, garage or names; the name stays.");
        return;
    }
    label->text = names->ReturnMyName(garage->current);
}

}  // namespace game
