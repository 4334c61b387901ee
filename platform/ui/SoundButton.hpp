// The UI kit's sound button: an on/off flag shown by one of two sprites on its image, kept under
// the plain key "sound_on" (1 on, 0 off).
#pragma once

#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {

class SoundButton : public Component {
  public:
    static constexpr std::string_view kKey = "sound_on";

    Ref<Image> image;  // none: the image on this object
    Sprite onSprite;
    Sprite offSprite;

    bool isOn() const { return on_; }

    // Reads the stored flag (absent: on) and shows its sprite.
    void OnStart() override;
    // The player's tap: flips the flag, shows its sprite, sets the listener volume and stores it.
    void Toggle();
    // Flips the sprite, and the flag with it, and nothing else.
    void ToggleSprite();

  private:
    void Show();
    bool on_ = true;
};

}  // namespace platform
