#pragma once

#include <SDL.h>

namespace hauler {

/// Whether a window manager looks after the window's display. Without one (a bare X server, a
/// virtual framebuffer) a request for full screen is never carried out: the window keeps its
/// size while the video system takes it for the desktop's.
bool windowManagerRunning(SDL_Window* window);

/// The window's size as the display server has it, which the video system's own figure may
/// not match; {-1, -1} where the server cannot be asked.
SDL_Point windowSizeOnServer(SDL_Window* window);

}  // namespace hauler
