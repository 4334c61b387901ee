/*
 * Keeps two switches in step between the preferences store, the sliders and the audio volume.
 * OnCreate carries the stored values outwards; afterwards a slider's change comes back through its
 * handler, which updates one flag and saves both.
 */
#include "state/GameSettings.hpp"

#include <string_view>

#include "platform/audio/AudioListener.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"

namespace game {
namespace {
constexpr std::string_view kPushKey = "PushNotificationsEnabled";
constexpr std::string_view kSoundKey = "SoundEnabled";
}  // namespace

void GameSettings::OnCreate() {
    Instance = *this;
    LoadSettings();
    platform::Slider* push = pushNotificationsSlider.Get();
    platform::Slider* sound = soundSlider.Get();
    if (!push || !sound) platform::Log::Warning("GameSettings: a switch slider is not set.");
    if (push) push->SetValue(pushNotificationsEnabled ? 1.f : 0.f);
    if (sound) sound->SetValue(soundEnabled ? 1.f : 0.f);
    // Takes the slider's own value where there is one, so the volume matches what the control
    // holds; without a slider the flag decides between 1 and 0.
    platform::AudioListener::SetVolume(sound ? sound->value() : (soundEnabled ? 1.f : 0.f));

    // The sliders may outlive this component: the handlers hold a handle, not a pointer.
    platform::Ref<GameSettings> self(*this);
    if (push)
        push->onValueChanged.AddListener([self](float v) {
            if (GameSettings* s = self.Get()) s->OnPushNotificationsValueChanged(v);
        });
    if (sound)
        sound->onValueChanged.AddListener([self](float v) {
            if (GameSettings* s = self.Get()) s->OnSoundValueChanged(v);
        });
}

void GameSettings::SettingsPanelActive(bool val) {
    if (auto* panel = SettingsPanel.Get()) panel->SetActive(val);
}

void GameSettings::LoadSettings() {
    // A missing key counts as on, while a stored number other than 1 counts as off.
    pushNotificationsEnabled = platform::Prefs::GetInt(kPushKey, 1) == 1;
    soundEnabled = platform::Prefs::GetInt(kSoundKey, 1) == 1;
}

void GameSettings::SaveSettings() {
    platform::Prefs::SetInt(kPushKey, pushNotificationsEnabled ? 1 : 0);
    platform::Prefs::SetInt(kSoundKey, soundEnabled ? 1 : 0);
    platform::Prefs::Save();
}

void GameSettings::OnPushNotificationsValueChanged(float value) {
    // Exactly 1 is on, so a slider resting at 0.5 is saved as 0.
    pushNotificationsEnabled = value == 1.f;
    SaveSettings();
}

void GameSettings::OnSoundValueChanged(float value) {
    soundEnabled = value == 1.f;
    // Without a slider the volume stays as it was, but the flag is still updated and saved.
    if (auto* sound = soundSlider.Get()) platform::AudioListener::SetVolume(sound->value());
    SaveSettings();
}

}  // namespace game
