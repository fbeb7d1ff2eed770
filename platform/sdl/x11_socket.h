// The socket of the X server connection behind an SDL window, kept apart because Xlib's header
// defines macros (None, Bool, Status ...) that must not leak into the rest of the backend.
#pragma once

struct SDL_Window;

namespace platform {

// -1 when the window is not on X11.
int X11ConnectionSocket(SDL_Window* window);

}  // namespace platform
