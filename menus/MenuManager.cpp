#include "menus/MenuManager.hpp"

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "menus/InfoPanelManger.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

namespace {

// A reference that is not set is only logged under its field name, so the caller's remaining
// switches still run.
void Switch(const platform::Ref<platform::GameObject>& root, bool on, const char* field) {
    if (platform::GameObject* o = root.Get())
        o->SetActive(on);
    else
        platform::Log::Warning(std::string("MenuManager: ") + field + " is not set.");
}

}  // namespace

// Binds each handler to the text a message carries. The odd spellings are part of that text:
// changing one here would cut off any sender still using the old name.
void MenuManager::Messages(platform::MessageTable& t) {
    t.Add("GamePlay", &MenuManager::GamePlay);
    t.Add("GamplaytoResult", &MenuManager::GamplaytoResult);
    t.Add("PlayButton", &MenuManager::PlayButton);
    t.Add("GrageBackButton", &MenuManager::GrageBackButton);
    t.Add("ShowMainPanel", &MenuManager::ShowMainPanel);
    t.Add("HideMainPanel", &MenuManager::HideMainPanel);
    t.Add("ShowGragePanel", &MenuManager::ShowGragePanel);
    t.Add("HideGragePanel", &MenuManager::HideGragePanel);
    t.Add("LoadLoop", &MenuManager::LoadLoop);
    t.Add("RateUs", &MenuManager::RateUs);
}

void MenuManager::OnStart() {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowMenuInterstitialAd();
    else
        platform::Log::Info("MenuManager: no AdsManager; the menu interstitial is skipped.");
    if (platform::Prefs::GetInt(StringKeys::Key_Restart, 0) == 1) {
        // PauseManager::Replay stores the 1 before it reloads the scene. Clearing it before play
        // starts makes the next ordinary load open on the menu.
        platform::Prefs::SetInt(StringKeys::Key_Restart, 0);
        GamePlay();
    }
}

void MenuManager::OnUpdate() {
    // Frame-based, not time-based: the pause's tiny time scale does not hold it back.
    if (platform::Keyboard::WentDown(platform::Key::Escape)) platform::World::Current().Quit();
}

void MenuManager::GamePlay() {
    Switch(MenuContant, false, "MenuContant");
    Switch(GameContant, true, "GameContant");
}

void MenuManager::GamplaytoResult() {
    // The pause panel goes with the game content, and with it the only way to resume: a run
    // that ended paused must not leave the results crawling at the pause's time scale.
    platform::World::Current().SetTimeScale(1.f);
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

void MenuManager::ShowMainPanel() {
    Switch(MainPanel, true, "MainPanel");
    Switch(MainCamera, true, "MainCamera");
}

void MenuManager::HideMainPanel() {
    Switch(MainPanel, false, "MainPanel");
    Switch(MainCamera, false, "MainCamera");
}

void MenuManager::ShowGragePanel() {
    Switch(GaragePanel, true, "GaragePanel");
    Switch(GarageContent, true, "GarageContent");
}

void MenuManager::HideGragePanel() {
    Switch(GaragePanel, false, "GaragePanel");
    Switch(GarageContent, false, "GarageContent");
}

// Works on the same four objects as GrageBackButton, with every switch reversed.
void MenuManager::PlayButton() {
    HideMainPanel();
    ShowGragePanel();
}

void MenuManager::GrageBackButton() {
    ShowMainPanel();
    HideGragePanel();
}

void MenuManager::LoadLoop(int32_t level) {
    platform::World::Current().LoadScene(level);
}

}  // namespace game
