// Owners of what SDL hands out: each gives back one thing when it ends, so that a failure at any
// step of start-up gives back all that the steps before it took.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/framework/errors.h"
#include "platform/sdl/sdl_error.h"

namespace platform::sdl {

struct TSdlWindowDestroyer {
  // Destroying a full-screen window also puts the display's former mode back. On X11 the window
  // is hidden first and destroyed once the window manager has let go of it (x11_withdrawal.h).
  void operator()(SDL_Window* window) const;
};
using TSdlWindowHandle = std::unique_ptr<SDL_Window, TSdlWindowDestroyer>;

struct TSdlSurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TSdlSurfaceHandle = std::unique_ptr<SDL_Surface, TSdlSurfaceFreer>;

// SDL's video subsystem, from SDL_Init to SDL_Quit.
class TSdlVideo {
 public:
  TSdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      throw EPlatformError(SdlFailure("cannot open the display", "SDL_Init"));
    }
  }
  ~TSdlVideo() { SDL_Quit(); }
  TSdlVideo(const TSdlVideo&) = delete;
  TSdlVideo& operator=(const TSdlVideo&) = delete;
};

// Key presses as text (what FormKeyPress takes), for as long as this lives.
class TSdlTextInput {
 public:
  TSdlTextInput() { SDL_StartTextInput(); }
  ~TSdlTextInput() { SDL_StopTextInput(); }
  TSdlTextInput(const TSdlTextInput&) = delete;
  TSdlTextInput& operator=(const TSdlTextInput&) = delete;
};

}  // namespace platform::sdl
