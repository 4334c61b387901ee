// Paints a segment bar: the first segments white, the rest black.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace game {

class UIImageColorChanger : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Image>> imageArray;  // segments in order

    void ChangeImagesColor(int32_t changeUpToIndex);
    void ResetImagesColor();
};

}  // namespace game
