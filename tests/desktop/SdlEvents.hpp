// SDL events as a player's keyboard sends them, for the window tests to push.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace desktop_test {

inline SDL_Event KeyEvent(SDL_Scancode sc, bool down, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace desktop_test
