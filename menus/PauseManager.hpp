// The pause panel: resume, main menu, replay and the next-loop action.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class PauseManager : public platform::Component {
  public:
    static inline platform::Ref<PauseManager> instance;

    // Not 0, so that what divides by the frame time keeps going.
    static constexpr float kPausedTimeScale = 0.001f;

    platform::Ref<platform::GameObject> pausemenu;
    platform::Ref<platform::GameObject> nextbutton;
    bool isup = false;  // read by nothing

    void OnStart() override;

    void Pausepanel();
    void Resume();
    // Through the loader to a freshly loaded main scene.
    void MainMenu();
    // Reloads the current scene straight into play.
    void Replay();
    // Through the loader to the next scene, at most StringKeys::time times in the install's life.
    void next();
    void LifterUp() { isup = true; }
    void LifterDown() { isup = false; }
    void SwitchCameraOn() {}
    void SwitchCameraOff() {}
    void ControlsOn() {}
    void ControlsOff() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
