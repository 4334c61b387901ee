/*
 * Limits a group's alpha to [0, 1]; NaN leaves it unchanged.
 */
#include "platform/ui/CanvasGroup.hpp"

#include <cmath>

namespace platform {

void CanvasGroup::SetAlpha(float v) {
    if (std::isnan(v)) return;
    alpha_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

}  // namespace platform
