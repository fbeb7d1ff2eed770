/*
 * Borrows the X display and window from SDL, reads the socket without blocking and filters out
 * shared-memory completion reports. The constructor settles whether there is a connection; without
 * one the display stays null and the other methods do nothing or return -1 or false. Nothing is
 * closed here, so copies can share one display, but SDL's window must outlive them.
 */
#include "platform/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XShm.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

TX11Connection::TX11Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    auto* display = static_cast<::Display*>(display_);
    // The server assigns extension event numbers, so the type is computed at run time; without the
    // extension it stays -1 and ReadEvents skips the filter.
    if (XShmQueryExtension(display)) completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
  }
}

int TX11Connection::Socket() const {
  return display_ ? ConnectionNumber(static_cast<::Display*>(display_)) : -1;
}

bool TX11Connection::ReadEvents() {
  auto* display = static_cast<::Display*>(display_);
  if (!display) return false;
  XEventsQueued(display, QueuedAfterReading);
  // Only while the queue holds something: a search that finds nothing reads the socket again.
  XEvent report;
  while (completionEvent_ >= 0 && QLength(display) > 0 &&
         XCheckTypedEvent(display, completionEvent_, &report)) {
  }
  return QLength(display) > 0;
}

void TX11Connection::CoverArea(int x, int y, int width, int height) const {
  auto* display = static_cast<::Display*>(display_);
  // X rejects a zero size, and a negative one would turn huge in the unsigned casts below.
  if (!display || width <= 0 || height <= 0) return;
  XMoveResizeWindow(display, window_, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display, False);
}

#else

TX11Connection::TX11Connection(SDL_Window*) {}
int TX11Connection::Socket() const {
  return -1;
}
bool TX11Connection::ReadEvents() {
  return false;
}
void TX11Connection::CoverArea(int, int, int, int) const {}

#endif

}  // namespace platform
