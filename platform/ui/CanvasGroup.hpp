// Fades a whole UI subtree: its alpha multiplies every widget below it; not interactable switches
// off every control below it.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

// Only an enabled group has an effect.
class CanvasGroup : public Component {
  public:
    bool interactable = true;

    float alpha() const { return alpha_; }
    void SetAlpha(float v);  // limited to [0, 1]

  private:
    float alpha_ = 1.f;
};

}  // namespace platform
