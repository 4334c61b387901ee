// Size of the screen the game is shown on, in pixels: the front end sets it; headless keeps
// 1280x720.
#pragma once

#include "platform/core/World.hpp"

namespace platform {

// Each world keeps its own, so tests stay isolated; it survives scene loads like a window does.
class Screen : public EngineModule {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Screen(World&) {}

    // Of the current world; with no world, the default size.
    static int width();
    static int height();
    // A size below one pixel either way is refused with an error line; the old size stays.
    static void SetResolution(int width, int height);

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace platform
