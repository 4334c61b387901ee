// The mission banner: an image and a styled label inside a banner object.
#pragma once

#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class MissionTextDisplay : public platform::Component {
  public:
    static inline platform::Ref<MissionTextDisplay> instance;

    platform::Ref<platform::Image> imageComponent;
    platform::Ref<platform::StyledText> textComponent;
    platform::Ref<platform::GameObject> textdisplay;

    void OnCreate() override;

    void UpdateMissionDisplay(const platform::Sprite& sprite, const std::string& text);
    void textdisplayActive(bool p);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
