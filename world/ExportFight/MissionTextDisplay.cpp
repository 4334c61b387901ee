/*
 * Fills the mission banner and switches it on or off. Callers reach it through the static instance
 * set at creation; content and visibility are separate calls, so new content does not itself show
 * the banner.
 */
#include "world/ExportFight/MissionTextDisplay.hpp"

#include "platform/core/Log.hpp"

namespace game {

void MissionTextDisplay::Messages(platform::MessageTable& t) {
    t.Add("textdisplayActive", &MissionTextDisplay::textdisplayActive);
}

void MissionTextDisplay::OnCreate() {
    instance = *this;
    if (!imageComponent || !textComponent)
        platform::Log::Error("Image or Text component is not assigned!");
}

void MissionTextDisplay::UpdateMissionDisplay(const platform::Sprite& sprite,
                                              const std::string& text) {
    platform::Image* image = imageComponent.Get();
    platform::StyledText* label = textComponent.Get();
    // With either part missing neither is changed, so the picture and the text stay a matching
    // pair.
    if (!image || !label) return;
    image->sprite = sprite;
    label->text = text;
}

void MissionTextDisplay::textdisplayActive(bool p) {
    if (platform::GameObject* banner = textdisplay.Get()) banner->SetActive(p);
}

}  // namespace game
