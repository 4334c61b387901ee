// Base of widgets the player can operate: the interactable flag the front end respects.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Whether input from the front end reaches it now: its own flag, active and enabled, and no
    // enabled canvas group on its object or above it switched off.
    bool IsInteractable() const;

  private:
    bool interactable_ = true;
};

}  // namespace platform
