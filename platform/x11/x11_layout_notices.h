// RandR's notices of the monitors' layout changing (the screen's size, a CRTC's mode or place, an
// output plugged in or out), selected on the root window of a connection whose events someone
// else reads (SDL): this only tells those notices apart, for the reader to pass them on.
#pragma once

#include "platform/x11/x11_window.h"

union _XEvent;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for XEvent

namespace platform::x11 {

class TX11LayoutNotices {
 public:
  // Selects the notices on `window`'s connection; none come from a server without RandR 1.2.
  explicit TX11LayoutNotices(TX11Window window);

  // Whether `event` says that the layout changed.
  bool IsChange(const _XEvent& event) const;

 private:
  int eventBase_ = -1;  // RandR's first event, -1 without RandR 1.2
};

}  // namespace platform::x11
