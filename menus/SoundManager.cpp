/*
 * Plays looping music and a one-shot menu sound through the AudioSource on its own object. OnStart
 * has to find that source first; without it the play methods return silently. Background and fight
 * music both go through PlayMusic, which replaces the source's clip, so one takes over from the
 * other. SwitchSound sets the listener's volume and leaves the source alone.
 */
#include "menus/SoundManager.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/SoundButton.hpp"

namespace game {

void SoundManager::Messages(platform::MessageTable& t) {
    t.Add("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic);
    t.Add("PlayFightSound", &SoundManager::PlayFightSound);
    t.Add("StopFightSound", &SoundManager::StopFightSound);
    t.Add("PlayMenuSound", &SoundManager::PlayMenuSound);
    t.Add("SwitchSound", &SoundManager::SwitchSound);
    t.Add("PlaySoundGrapplingStart", &SoundManager::PlaySoundGrapplingStart);
}

void SoundManager::OnStart() {
    instance = *this;
    audioSource = gameObject().GetComponent<platform::AudioSource>();
    if (!audioSource) platform::Log::Warning("SoundManager: no AudioSource on its object.");
    PlayMusic(backgroundMusic);
}

void SoundManager::PlayMusic(const platform::AudioClip& audioClip) {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->clip = audioClip;
    source->loop = true;
    source->Play();
}

void SoundManager::PlayBackgroundMusic() {
    PlayMusic(backgroundMusic);
}

void SoundManager::PlayFightSound() {
    PlayMusic(fightSound);
}

// Ending the fight sound returns to the background music, not to silence.
void SoundManager::StopFightSound() {
    PlayMusic(backgroundMusic);
}

void SoundManager::PlayMenuSound() {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    // Ends the looping clip before the one-shot starts; this method does not start the music
    // again.
    source->Stop();
    source->PlayOneShot(menuSound);
}

void SoundManager::SwitchSound() {
    const platform::Slider* slider = m_soundSlider.Get();
    // Without a slider there is no value to apply, so volume, stored setting and button sprite all
    // stay as they are.
    if (!slider) {
        platform::Log::Warning("SoundManager: m_soundSlider is not set.");
        return;
    }
    platform::AudioListener::SetVolume(slider->value());
    platform::Prefs::SetInt(kSliderKey, static_cast<int>(slider->value()));
    if (platform::GameObject* o = m_soundButton.Get())
        if (auto* button = o->GetComponent<platform::SoundButton>()) button->ToggleSprite();
}

}  // namespace game
