// A UI image: a sprite with a tint and a fill amount (the part of it drawn, for bars and timers).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/math/Color.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {

class Image : public Component {
  public:
    Sprite sprite;
    Color color = Color::white;
    glm::vec2 size{100.f, 100.f};  // width and height in canvas units (pixels on screen)

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // limited to [0, 1]

  private:
    float fillAmount_ = 1.f;
};

}  // namespace platform
