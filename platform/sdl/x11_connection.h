// The X server connection behind an SDL window, kept apart because Xlib's header defines macros
// (None, Bool, Status ...) that must not leak into the rest of the backend.
#pragma once

struct SDL_Window;

namespace platform {

class TX11Connection {
 public:
  // Not open when the window is not on X11.
  explicit TX11Connection(SDL_Window* window);

  bool Open() const { return display_ != nullptr; }
  int Socket() const;
  // Reads what the server has sent, without waiting, and drops the shared-memory extension's
  // reports of finished copies, which only the presenter's request numbers depend on. Returns
  // whether other events are left for SDL.
  bool ReadEvents();
  // Moves and sizes the window over the given area of the screen. SDL leaves a full-screen window
  // where it was for the window manager to place; without one (a bare X server) the window would
  // stay where it was made. Does nothing when not open.
  void CoverArea(int x, int y, int width, int height) const;

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
  int completionEvent_ = -1;
};

}  // namespace platform
