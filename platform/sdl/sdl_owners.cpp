#include "platform/sdl/sdl_owners.h"

#include "platform/sdl/sdl_x11_window.h"
#include "platform/x11/x11_withdrawal.h"

namespace platform::sdl {

void TSdlWindowDestroyer::operator()(SDL_Window* window) const {
  // SDL leaves full screen and unmaps the window here, and waits for the server to unmap it;
  // the window manager may still be at work on it.
  SDL_HideWindow(window);
  if (const auto x11Window = X11WindowOf(window)) x11::WaitUntilWithdrawn(*x11Window);
  SDL_DestroyWindow(window);
}

}  // namespace platform::sdl
