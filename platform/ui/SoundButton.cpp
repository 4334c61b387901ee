/*
 * Loads the stored flag at start and, on a tap, flips it first so that the volume and the stored
 * value follow the new state.
 */
#include "platform/ui/SoundButton.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/storage/Prefs.hpp"

namespace platform {

void SoundButton::OnStart() {
    on_ = Prefs::GetInt(kKey, 1) != 0;
    Show();
}

void SoundButton::Toggle() {
    ToggleSprite();
    AudioListener::SetVolume(on_ ? 1.f : 0.f);
    Prefs::SetInt(kKey, on_ ? 1 : 0);
}

void SoundButton::ToggleSprite() {
    on_ = !on_;
    Show();
}

void SoundButton::Show() {
    Image* target = image.Get();
    // With no image here either, the flag still changes and no picture does.
    if (!target) target = gameObject().GetComponent<Image>();
    if (target) target->sprite = on_ ? onSprite : offSprite;
}

}  // namespace platform
