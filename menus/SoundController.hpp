// The sound switch: two alternative buttons and the listener volume, remembered across launches.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class SoundController : public platform::Component {
  public:
    int32_t sound_Status = 1;  // 1 on, 0 off, or whatever other value was stored
    platform::Ref<platform::GameObject> soundoff;  // shown while sound is on
    platform::Ref<platform::GameObject> soundon;   // shown while sound is off
    platform::Ref<platform::GameObject> sound;     // read by nothing

    // Applies the stored switch; a value other than 0 and 1 changes nothing.
    void OnStart() override;
    // Stored as well, as when it changes; not when it never started (the replay road switches
    // the menu off first), as its untouched default would overwrite the stored choice.
    void OnDestroy() override;

    void OnSoundOFF();
    void OnSoundON();

    static void Messages(platform::MessageTable& t);

  private:
    void Store() const;
    bool known_ = false;  // sound_Status was read from the store or set by a button
};

}  // namespace game
