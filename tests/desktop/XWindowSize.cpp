#include "tests/desktop/XWindowSize.hpp"

#include <SDL.h>

#ifdef DG_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

bool XWindowSize(SDL_Window* window, glm::ivec2& size) {
#ifdef DG_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    size = {a.width, a.height};
    return true;
#else
    (void)window;
    (void)size;
    return false;
#endif
}
