// The X server connection behind a window that a toolkit (SDL) made and reads events from, or that
// the locker's backend reads itself: the event loop's source, and what the saver does on it
// itself, kept apart because Xlib's header defines macros (None, Bool, Status ...) that must not
// leak into the rest of the backend.
#pragma once

#include "platform/posix/event_source.h"
#include "platform/x11/x11_window.h"

namespace platform::x11 {

class TX11Connection : public posix::TEventSource {
 public:
  explicit TX11Connection(TX11Window window);

  // The connection's socket.
  int Descriptor() const override;
  // Reads what the server has sent, without waiting, and drops the shared-memory extension's
  // reports of finished copies, which only the framebuffer's request numbers depend on. Returns
  // whether other events are left for the toolkit (or the locker's backend).
  bool ReadArrived() override;
  // Moves and sizes the window over the given area of the screen. A toolkit leaves a full-screen
  // window where it was for the window manager to place; without one (a bare X server) the window
  // would stay where it was made.
  void CoverArea(int x, int y, int width, int height) const;

 private:
  TX11Window window_;
  int completionEvent_ = -1;
};

}  // namespace platform::x11
