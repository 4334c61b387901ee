// The settings panel: push-notification and sound switches shown as 0/1 sliders, saved at once.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Slider.hpp"

namespace game {

class GameSettings : public platform::Component {
  public:
    static inline platform::Ref<GameSettings> Instance;

    platform::Ref<platform::Slider> pushNotificationsSlider;
    platform::Ref<platform::Slider> soundSlider;
    bool pushNotificationsEnabled = false;
    bool soundEnabled = false;
    platform::Ref<platform::GameObject> SettingsPanel;

    // Loads the switches, shows them and applies the volume; the sliders' handlers are
    // attached last, so showing the stored values saves nothing.
    void OnCreate() override;

    void SettingsPanelActive(bool val);
    void LoadSettings();
    void SaveSettings();
    void OnPushNotificationsValueChanged(float value);
    // The volume follows the slider's current value, also between 0 and 1.
    void OnSoundValueChanged(float value);
    bool IsPushNotificationsEnabled() const { return pushNotificationsEnabled; }
    bool IsSoundEnabled() const { return soundEnabled; }

    static void Messages(platform::MessageTable& t) {
        t.Add("SettingsPanelActive", &GameSettings::SettingsPanelActive);
        t.Add("OnPushNotificationsValueChanged", &GameSettings::OnPushNotificationsValueChanged);
        t.Add("OnSoundValueChanged", &GameSettings::OnSoundValueChanged);
    }
};

}  // namespace game
