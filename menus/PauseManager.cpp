/*
 * Runs the pause panel and the ways out of a run. Pausing slows the world's time instead of
 * stopping it; Resume and every way out that loads a scene set it back to 1. MainMenu, Replay and
 * next first ask Leaving(), then set leaving_ once they are sure to load. What should happen after
 * the load travels through Prefs: Key_Loading is 1 for the main menu and 2 for the next loop,
 * while Replay sets Key_Restart for MenuManager to read.
 */
#include "menus/PauseManager.hpp"

#include <limits>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void PauseManager::Messages(platform::MessageTable& t) {
    t.Add("Pausepanel", &PauseManager::Pausepanel);
    t.Add("Resume", &PauseManager::Resume);
    t.Add("MainMenu", &PauseManager::MainMenu);
    t.Add("Replay", &PauseManager::Replay);
    t.Add("next", &PauseManager::next);
    t.Add("LifterUp", &PauseManager::LifterUp);
    t.Add("LifterDown", &PauseManager::LifterDown);
    t.Add("SwitchCameraOn", &PauseManager::SwitchCameraOn);
    t.Add("SwitchCameraOff", &PauseManager::SwitchCameraOff);
    t.Add("ControlsOn", &PauseManager::ControlsOn);
    t.Add("ControlsOff", &PauseManager::ControlsOff);
}

void PauseManager::OnStart() {
    instance = *this;
    isup = false;
}

void PauseManager::Pausepanel() {
    platform::World::Current().SetTimeScale(kPausedTimeScale);
    SetActive(pausemenu, true);
}

void PauseManager::Resume() {
    platform::World::Current().SetTimeScale(1.f);
    SetActive(pausemenu, false);
}

// Only tests the flag. The callers set it themselves, because next can still decide to stay.
bool PauseManager::Leaving() {
    if (!leaving_) return false;
    platform::Log::Info("PauseManager: a scene load is under way; the tap is ignored.");
    return true;
}

void PauseManager::MainMenu() {
    if (Leaving()) return;
    leaving_ = true;
    // The panel was opened at kPausedTimeScale; setting 1 here means the new scene does not depend
    // on the load to restore normal speed.
    platform::World::Current().SetTimeScale(1.f);
    platform::Prefs::SetInt(StringKeys::Key_Loading, 1);
    platform::World::Current().LoadScene(0);
}

void PauseManager::Replay() {
    if (Leaving()) return;
    leaving_ = true;
    platform::World& w = platform::World::Current();
    w.SetTimeScale(1.f);
    w.LoadScene(w.activeSceneIndex());
    // The load waits for the frame's end: the flag is in the store before the new scene starts.
    platform::Prefs::SetInt(StringKeys::Key_Restart, 1);
}

void PauseManager::next() {
    if (Leaving()) return;
    const int i = platform::Prefs::GetInt(StringKeys::Key_LevelType, 0);
    const int loop = platform::Prefs::GetInt(StringKeys::Key_Loop, 1);
    // Key_LevelType is written by nothing; a stored value outside the table reads entry 0.
    const size_t entry = i >= 0 && static_cast<size_t>(i) < StringKeys::Key_Levels.size()
                             ? static_cast<size_t>(i)
                             : 0;
    const std::string& levelKey = StringKeys::Key_Levels[entry];
    const int n = platform::Prefs::GetInt(levelKey, 0);
    platform::Log::Info(std::to_string(n));
    // n counts the advances stored under this level key. If the limit were 3, counts 0, 1 and 2
    // would each load and store n + 1, and count 3 would only hide the button.
    if (n < StringKeys::time) {
        leaving_ = true;
        // A stored count at the top of the int range stays there rather than wrapping.
        platform::Prefs::SetInt(StringKeys::Key_Loop,
                                loop < std::numeric_limits<int>::max() ? loop + 1 : loop);
        platform::Prefs::SetInt(levelKey, n + 1);
        platform::Prefs::SetInt(StringKeys::Key_Loading, 2);
        platform::World::Current().SetTimeScale(1.f);
        platform::World::Current().LoadScene(0);
    } else {
        // No load was asked for, so leaving_ stays false and the main menu and replay buttons
        // still work.
        SetActive(nextbutton, false);
    }
    platform::Log::Info("After" + std::to_string(platform::Prefs::GetInt(StringKeys::Key_Loop, 0)));
}

}  // namespace game
