/*
 * Turns the sound switch into a listener volume of 0 or 1 and shows the button for the opposite
 * choice. OnStart applies the stored value through the same handlers the buttons use, so a stored
 * 0 or 1 is also written straight back.
 */
#include "menus/SoundController.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void SoundController::Messages(platform::MessageTable& t) {
    t.Add("OnSoundOFF", &SoundController::OnSoundOFF);
    t.Add("OnSoundON", &SoundController::OnSoundON);
}

void SoundController::OnStart() {
    sound_Status = platform::Prefs::GetInt(StringKeys::Key_Loop_Sound, 1);
    // Set for any value read, so a stored 2, which calls neither handler, is written back
    // unchanged by OnDestroy.
    known_ = true;
    if (sound_Status == 1)
        OnSoundON();
    else if (sound_Status == 0)
        OnSoundOFF();
}

void SoundController::OnDestroy() {
    if (known_) Store();
}

void SoundController::OnSoundOFF() {
    SetActive(soundoff, false);
    SetActive(soundon, true);
    platform::AudioListener::SetVolume(0.f);
    sound_Status = 0;
    known_ = true;
    Store();
}

void SoundController::OnSoundON() {
    SetActive(soundoff, true);
    SetActive(soundon, false);
    platform::AudioListener::SetVolume(1.f);
    sound_Status = 1;
    known_ = true;
    Store();
}

void SoundController::Store() const {
    platform::Prefs::SetInt(StringKeys::Key_Loop_Sound, sound_Status);
}

}  // namespace game
