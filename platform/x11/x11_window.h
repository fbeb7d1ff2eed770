// A window on an X server as Xlib names it: its connection and its id. Written without Xlib's
// header, whose macros (None, Bool, Status ...) must not leak into the files that pass it on.
#pragma once

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace platform::x11 {

struct TX11Window {
  _XDisplay* Connection = nullptr;
  unsigned long Id = 0;
};

}  // namespace platform::x11
