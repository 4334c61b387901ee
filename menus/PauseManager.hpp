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

  private:
    // True once a way out asked for a scene load; the load waits for the frame's end, so a
    // second tap in the same frame (main menu after replay, next twice) would otherwise write
    // its keys over the first one's or count a second advance.
    bool Leaving();
    bool leaving_ = false;
};

}  // namespace game
