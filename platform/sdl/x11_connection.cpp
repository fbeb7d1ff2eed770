#include "platform/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

TX11Connection::TX11Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
}

int TX11Connection::Socket() const {
  return display_ ? ConnectionNumber(static_cast<::Display*>(display_)) : -1;
}

bool TX11Connection::HasQueuedEvents() const {
  return display_ && QLength(static_cast<::Display*>(display_)) > 0;
}

#else

TX11Connection::TX11Connection(SDL_Window*) {}
int TX11Connection::Socket() const {
  return -1;
}
bool TX11Connection::HasQueuedEvents() const {
  return false;
}

#endif

}  // namespace platform
