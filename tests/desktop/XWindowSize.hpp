// The window's size as the X server has it, beside what SDL reports (X11's headers stay out of
// the tests that include this).
#pragma once

#include <glm/glm.hpp>

struct SDL_Window;

// False where the window is not an X11 one or the size cannot be read.
bool XWindowSize(SDL_Window* window, glm::ivec2& size);
