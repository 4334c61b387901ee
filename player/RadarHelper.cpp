/*
 * Switches the radar canvas on or off as a whole: its alpha, its Canvas component and the active
 * state of each direct child change together. It registers itself in instance when created, which
 * is how RadarManger reaches it.
 */
#include "player/RadarHelper.hpp"

#include <vector>

#include "platform/ui/Canvas.hpp"

namespace game {

void RadarHelper::Messages(platform::MessageTable& t) {
    t.Add("EnableAllChildObjects", &RadarHelper::EnableAllChildObjects);
    t.Add("DisableAllChildObjects", &RadarHelper::DisableAllChildObjects);
    t.Add("SetVisibility", &RadarHelper::SetVisibility);
}

void RadarHelper::OnCreate() {
    instance = *this;
    uiElement = GetComponent<platform::CanvasGroup>();
}

void RadarHelper::DisableAllChildObjects() {
    const int n = transform().childCount();
    SetVisibility(false);
    isEnable = false;
    // The count taken before is capped by the live one, so GetChild stays in range if switching a
    // child off removes others.
    for (int i = 0; i < n && i < transform().childCount(); ++i)
        transform().GetChild(i).gameObject().SetActive(false);
}

void RadarHelper::EnableAllChildObjects() {
    SetVisibility(true);
    isEnable = true;
    for (int i = 0; i < transform().childCount(); ++i)
        transform().GetChild(i).gameObject().SetActive(true);
}

// Changes neither isEnable nor the children; the two methods above do that.
void RadarHelper::SetVisibility(bool visible) {
    if (platform::CanvasGroup* group = uiElement.Get()) group->SetAlpha(visible ? 1.f : 0.f);
    if (auto* canvas = GetComponent<platform::Canvas>()) canvas->SetEnabled(visible);
}

}  // namespace game
