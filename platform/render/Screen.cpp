/*
 * Routes the static size calls to the current world's own module, looked up anew on each call.
 */
#include "platform/render/Screen.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace platform {

int Screen::width() {
    World* w = World::TryCurrent();
    return w ? w->Module<Screen>().width_ : kDefaultWidth;
}

int Screen::height() {
    World* w = World::TryCurrent();
    return w ? w->Module<Screen>().height_ : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
    // Checked before the world lookup, so a bad size is logged even with no world: 0x720 is
    // refused, 1x1 passes.
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused the size " + std::to_string(width) + "x" +
                   std::to_string(height) + "; keeping " + std::to_string(Screen::width()) + "x" +
                   std::to_string(Screen::height()) + ".");
        return;
    }
    World* w = World::TryCurrent();
    if (!w) return;
    Screen& s = w->Module<Screen>();
    s.width_ = width;
    s.height_ = height;
}

}  // namespace platform
