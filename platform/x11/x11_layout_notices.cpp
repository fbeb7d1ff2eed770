#include "platform/x11/x11_layout_notices.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {

TX11LayoutNotices::TX11LayoutNotices(TX11Window window) {
  ::Display* display = window.Connection;
  const TX11ErrorTrap trap(display);
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2)) {
    return;
  }
  // The server keeps a client's first selection on a window and ignores any later one but a
  // selection of nothing, which drops it: SDL has selected output changes on this connection
  // already, so its selection is dropped and made anew with those notices in it.
  const ::Window root = DefaultRootWindow(display);
  XRRSelectInput(display, root, 0);
  XRRSelectInput(display, root,
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  eventBase_ = eventBase;
}

bool TX11LayoutNotices::IsChange(const XEvent& event) const {
  if (eventBase_ < 0) return false;
  if (event.type == eventBase_ + RRScreenChangeNotify) return true;
  if (event.type != eventBase_ + RRNotify) return false;
  const int subtype = reinterpret_cast<const XRRNotifyEvent&>(event).subtype;
  return subtype == RRNotify_CrtcChange || subtype == RRNotify_OutputChange;
}

}  // namespace platform::x11
