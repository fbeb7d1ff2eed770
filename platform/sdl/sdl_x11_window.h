// The X11 window behind an SDL window, unpacked from SDL's window-system information once, so
// that the X11 parts (the framebuffer, the event wait, the window's placement) take plain Xlib
// handles and never SDL.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <optional>

#include "platform/x11/x11_window.h"

union _XEvent;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for XEvent

namespace platform::sdl {

// None when the window is not on X11 (another SDL driver), or SDL was built without X11.
std::optional<x11::TX11Window> X11WindowOf(SDL_Window* window);

// The X event that SDL passed on as `event` (with SDL_SYSWMEVENT enabled); null for any other.
const _XEvent* X11EventOf(const SDL_Event& event);

}  // namespace platform::sdl
