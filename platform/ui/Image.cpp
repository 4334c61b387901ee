/*
 * Limits an image's fill amount to [0, 1]; NaN leaves it unchanged.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float v) {
    if (std::isnan(v)) return;
    fillAmount_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

}  // namespace platform
