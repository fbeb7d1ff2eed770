/*
 * Serves a connection whose events another reader consumes: arrived data moves from the socket
 * into Xlib's queue, shared-memory completions are taken out, and the rest stays for that reader.
 */
#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform::x11 {

TX11Connection::TX11Connection(TX11Window window) : window_(window) {
  if (XShmQueryExtension(window_.Connection)) {
    completionEvent_ = XShmGetEventBase(window_.Connection) + ShmCompletion;
  }
}

int TX11Connection::Descriptor() const {
  return ConnectionNumber(window_.Connection);
}

bool TX11Connection::ReadArrived() {
  ::Display* display = window_.Connection;
  XEventsQueued(display, QueuedAfterReading);
  // Only while the queue holds something: a search that finds nothing reads the socket again.
  XEvent report;
  while (completionEvent_ >= 0 && QLength(display) > 0 &&
         XCheckTypedEvent(display, completionEvent_, &report)) {
  }
  // Events left from earlier calls count too, so this stays true until their reader takes them.
  return QLength(display) > 0;
}

void TX11Connection::CoverArea(int x, int y, int width, int height) const {
  // X rejects a zero size, and a negative one would become a huge unsigned.
  if (width <= 0 || height <= 0) return;
  XMoveResizeWindow(window_.Connection, window_.Id, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(window_.Connection, False);
}

}  // namespace platform::x11
