/*
 * Looks up the file descriptor of SDL's X connection, which stays Xlib's to read and close, so
 * callers should only wait on it.
 */
#include "platform/sdl/x11_socket.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

int X11ConnectionSocket(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace platform
