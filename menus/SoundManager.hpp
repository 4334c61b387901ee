// The music player: loops the background music, swaps to the fight track during a mission
// fight, plays the menu clip once, and drives the listener volume from its slider.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"

namespace game {

class SoundManager : public platform::Component {
  public:
    static inline platform::Ref<SoundManager> instance;

    // Plain key, shared with the UI kit's sound button.
    static constexpr const char* kSliderKey = "sound_on";

    platform::Ref<platform::Slider> m_soundSlider;
    platform::Ref<platform::GameObject> m_soundButton;  // carries a platform::SoundButton
    platform::AudioClip backgroundMusic;
    platform::AudioClip fightSound;
    platform::Ref<platform::AudioSource> audioSource;  // on this object, found at start
    platform::AudioClip menuSound;

    void OnStart() override;

    // Sets the clip, loops it and plays it from its start.
    void PlayMusic(const platform::AudioClip& audioClip);
    void PlayBackgroundMusic();
    // Mission fight entry and end.
    void PlayFightSound();
    void StopFightSound();
    // Stops the music and plays the menu clip once; the music does not come back by itself.
    void PlayMenuSound();
    // The slider moved: volume, stored value and the sound button's sprite.
    void SwitchSound();
    void PlaySoundGrapplingStart() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
