// A push button: click, pointer-down and pointer-up events.
#pragma once

#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Button : public Selectable {
  public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    // Input as the front end delivers it (UiModule dispatches its queue through these): ignored
    // while not interactable. A pointer-up always pairs with an accepted pointer-down, so a
    // button made non-interactable while held still hears its release.
    void Click();
    void PointerDown();
    void PointerUp();
    bool pressed() const { return pressed_; }

    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace platform
