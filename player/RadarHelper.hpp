// On the radar canvas: shows and hides it with all of its direct children.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace game {

class RadarHelper : public platform::Component {
  public:
    static inline platform::Ref<RadarHelper> instance;

    bool isEnable = false;  // the radar canvas is shown
    platform::Ref<platform::CanvasGroup> uiElement;

    void OnCreate() override;

    void EnableAllChildObjects();
    void DisableAllChildObjects();
    void SetVisibility(bool visible);
    bool ReturnEnableStatus() const { return isEnable; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
