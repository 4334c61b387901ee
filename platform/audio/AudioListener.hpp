// The global listener volume: one process-wide value that every sound is scaled by.
#pragma once

#include <atomic>

namespace platform {

class AudioListener {
  public:
    static float volume() { return volume_.load(std::memory_order_relaxed); }
    // Limited to [0, 1]; a value that is not a number is ignored.
    static void SetVolume(float v);

  private:
    // Atomic: a front end's mixer thread reads it.
    static inline std::atomic<float> volume_{1.f};
};

}  // namespace platform
