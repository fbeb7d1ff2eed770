/*
 * Asks SDL for the native side of its windows and events, and hands out Xlib handles and pointers
 * that SDL still owns.
 */
#include "platform/sdl/sdl_x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

std::optional<x11::TX11Window> X11WindowOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to know the structure's layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return x11::TX11Window{info.info.x11.display, info.info.x11.window};
  }
#else
  static_cast<void>(window);
#endif
  return std::nullopt;
}

const _XEvent* X11EventOf(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type == SDL_SYSWMEVENT && event.syswm.msg != nullptr &&
      event.syswm.msg->subsystem == SDL_SYSWM_X11) {
    // This points into SDL's own message, so it is not to be kept once the event has been handled.
    return &event.syswm.msg->msg.x11.event;
  }
#else
  static_cast<void>(event);
#endif
  return nullptr;
}

}  // namespace platform::sdl
