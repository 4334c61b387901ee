/*
 * Limits the listener volume on writing, so readers always get 0 to 1.
 */
#include "platform/audio/AudioListener.hpp"

#include <cmath>

namespace platform {

void AudioListener::SetVolume(float v) {
    if (std::isnan(v)) return;
    volume_.store(v < 0.f ? 0.f : (v > 1.f ? 1.f : v), std::memory_order_relaxed);
}

}  // namespace platform
