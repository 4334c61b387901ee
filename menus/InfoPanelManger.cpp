/*
 * Moves the menu between its main, info and result views by firing a camera trigger and switching
 * panels on and off. The info view holds three sub-panels; each way in runs OpenInfo first and
 * then the show method of one sub-panel, which clears the others through HideAll. The result view
 * is left by going through the loader scene instead of switching panels back.
 */
#include "menus/InfoPanelManger.hpp"

#include "menus/AbilitiesManager.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/RexNameManger.hpp"
#include "menus/UpgradeHandler.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void InfoPanelManger::Messages(platform::MessageTable& t) {
    t.Add("MenuToInfoPanelinfo", &InfoPanelManger::MenuToInfoPanelinfo);
    t.Add("MenuToInfoPanelupGrade", &InfoPanelManger::MenuToInfoPanelupGrade);
    t.Add("MenuToInfoPanelGoals", &InfoPanelManger::MenuToInfoPanelGoals);
    t.Add("MenuToResult", &InfoPanelManger::MenuToResult);
    t.Add("Infortomenu", &InfoPanelManger::Infortomenu);
    t.Add("Resultomenu", &InfoPanelManger::Resultomenu);
    t.Add("HideAll", &InfoPanelManger::HideAll);
    t.Add("infpanelinerShow", &InfoPanelManger::infpanelinerShow);
    t.Add("UpdateText", &InfoPanelManger::UpdateText);
    t.Add("updatesPanelShow", &InfoPanelManger::updatesPanelShow);
    t.Add("GoalsPanelShow", &InfoPanelManger::GoalsPanelShow);
}

// A missing camera is passed over silently and a camera without an animator is logged; in both
// cases the caller still switches its panels.
void InfoPanelManger::Trigger(const char* trigger) {
    platform::GameObject* cam = Camera.Get();
    if (!cam) return;
    if (auto* animator = cam->GetComponent<platform::Animator>())
        animator->SetTrigger(trigger);
    else
        platform::Log::Warning("InfoPanelManger: the menu camera has no animator.");
}

void InfoPanelManger::OpenInfo() {
    Trigger("InfoCame");
    SetActive(Mainpanel, false);
    SetActive(infoPanel, true);
}

void InfoPanelManger::MenuToInfoPanelinfo() {
    OpenInfo();
    infpanelinerShow();
}

void InfoPanelManger::MenuToInfoPanelupGrade() {
    OpenInfo();
    updatesPanelShow();
}

void InfoPanelManger::MenuToInfoPanelGoals() {
    OpenInfo();
    GoalsPanelShow();
}

void InfoPanelManger::MenuToResult() {
    Trigger("InfoCame");
    SetActive(Mainpanel, false);
    if (ResultPanel)
        ResultPanel->SetActive(true);
    else
        platform::Log::Error("InfoPanelManger: ResultPanel is not set.");
}

// Undoes OpenInfo: the camera goes back and the two panels swap. The sub-panels are left as they
// are, since the next opening sets them again through HideAll.
void InfoPanelManger::Infortomenu() {
    Trigger("MenuCamBack");
    SetActive(Mainpanel, true);
    SetActive(infoPanel, false);
    if (UpgradeHandler* upgrades = upgradeHandler.Get())
        upgrades->ResetOnUpdateRequiedInGame();
    else
        platform::Log::Warning("InfoPanelManger: upgradeHandler is not set.");
}

void InfoPanelManger::Resultomenu() {
    // Stored before the load, because Loading reads Key_Loading in OnCreate once scene 0 comes up;
    // 1 is the main scene and keeps the full 5 second wait.
    platform::Prefs::SetInt(StringKeys::Key_Loading, 1);
    platform::World::Current().LoadScene(0);
}

// Leaves infoPanel itself alone, so a show method can turn on its one sub-panel inside it.
void InfoPanelManger::HideAll() {
    SetActive(infoPaneliner, false);
    SetActive(updatesPanel, false);
    SetActive(GoalsPanel, false);
}

void InfoPanelManger::infpanelinerShow() {
    HideAll();
    // Name and stats are refreshed before the sub-panel is switched on, so it opens on current
    // values where their sources exist.
    UpdateText();
    if (AbilitiesManager* stats = AbilitiesManager::instance.Get())
        stats->UpdatePlayerInfo();
    else
        platform::Log::Warning("InfoPanelManger: no AbilitiesManager; the stats stay as they are.");
    SetActive(infoPaneliner, true);
}

void InfoPanelManger::UpdateText() {
    platform::StyledText* label = NameText.Get();
    const CarGarageHandler* garage = CarGarageHandler::instance.Get();
    const RexNameManger* names = RexNameManger::instance.Get();
    if (!label || !garage || !names) {
        platform::Log::Warning("InfoPanelManger: no name label, garage or names; the name stays.");
        return;
    }
    label->text = names->ReturnMyName(garage->current);
}

void InfoPanelManger::updatesPanelShow() {
    HideAll();
    SetActive(updatesPanel, true);
}

void InfoPanelManger::GoalsPanelShow() {
    HideAll();
    SetActive(GoalsPanel, true);
}

}  // namespace game
