// Xlib reports a failed request only through one process-wide error handler that takes no
// context, and its default handler ends the process. A trap catches, instead, the errors of the
// requests made while it lives, for its owner to check; the handler before it comes back when it
// ends. Traps nest.
#pragma once

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace platform::x11 {

class TX11ErrorTrap {
 public:
  // Catches errors from now on. With a connection, the errors of its earlier requests are let in
  // first, so that they are not counted here; null when there is none yet.
  explicit TX11ErrorTrap(_XDisplay* display);
  // Lets in the errors of the requests made so far (with a connection), then gives the handler
  // back.
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;

  // The code of the first error caught since the trap was set or last checked (0: none), after
  // waiting for the server to have answered every request made so far.
  int Check();

 private:
  _XDisplay* display_;
  void (*previous_)();  // the handler before, as Xlib's handler type (which needs its header)
  int outerCaught_;
};

}  // namespace platform::x11
