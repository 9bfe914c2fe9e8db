/*
 * Asks the X server directly about things SDL does not report: whether a window manager is
 * running, and what size a window really has. Both public functions first get the native handles
 * from SDL, and on other systems fall back to a fixed answer.
 */
#include "engine/platform/window_manager.h"

#include <SDL_syswm.h>

namespace hauler {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager that follows the desktop conventions names its own window on the root.
bool x11WindowManagerRunning(Display* display) {
  // True means look up only: an atom nobody has created yet comes back as None, which already
  // answers the question.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &remaining, &data);
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  // Xlib allocates this buffer, so it is freed whether or not the property matched.
  if (data) XFree(data);
  return found;
}
#endif

}  // namespace

bool windowManagerRunning(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return x11WindowManagerRunning(info.info.x11.display);
#endif
  // Other systems always place and size their windows themselves.
  return true;
}

SDL_Point windowSizeOnServer(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return {-1, -1};
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a;
    // Waits until the server has handled the requests sent so far, so a resize just asked for is
    // counted.
    XSync(info.info.x11.display, False);
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {a.width, a.height};
  }
#endif
  return {-1, -1};
}

}  // namespace hauler
