// Base of widgets the player can operate: the interactable flag the front end respects.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/input/Key.hpp"

namespace platform {

class Selectable : public Component {
  public:
    // Canvas pixels it answers the pointer over when its object has no image to take them from.
    glm::vec2 size{220.f, 64.f};
    // A key (or a gamepad button mapped to it) that works it as a tap would; Count: none.
    Key shortcut = Key::Count;
    // A second key that does the same (a panel's close button takes its opening key and the
    // back key); Count: none.
    Key altShortcut = Key::Count;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Whether input from the front end reaches it now: its own flag, active and enabled, and no
    // enabled canvas group on its object or above it switched off.
    bool IsInteractable() const;

  private:
    bool interactable_ = true;
};

}  // namespace platform
