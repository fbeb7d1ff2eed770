/*
 * Tells its caller whether the picture can be seen, from the X screen saver's state and the
 * monitor's power state. It listens on an X connection of its own, opened to the window's display.
 * Visible is meant to be polled: it refreshes each state when its interval has passed and
 * otherwise answers from the stored flags.
 */
#include "platform/x11/x11_blank_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/x11_lost_server.h"

namespace platform::x11 {

std::unique_ptr<TX11BlankWatch> TX11BlankWatch::Open(TX11Window window, const TFrameClock& clock) {
  ::Display* connection = XOpenDisplay(DisplayString(window.Connection));
  // Null when the connection cannot be opened; otherwise the watch owns it and closes it in its
  // destructor.
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<TX11BlankWatch>(new TX11BlankWatch(connection, clock));
}

TX11BlankWatch::TX11BlankWatch(::Display* connection, const TFrameClock& clock)
    : connection_(connection), clock_(clock) {
  const Window root = DefaultRootWindow(connection_);
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(connection_, &eventBase, &errorBase)) {
    // The server assigns extension event numbers at run time, so the notice's type is an offset
    // from this base.
    notifyEvent_ = eventBase + ScreenSaverNotify;
    // Selected before the state is read, so that no change falls between the two.
    XScreenSaverSelectInput(connection_, root, ScreenSaverNotifyMask);
    if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
      if (XScreenSaverQueryInfo(connection_, root, info) && info->state == ScreenSaverOn) {
        XResetScreenSaver(connection_);
      }
      XFree(info);
    }
  }
  hasPower_ = DPMSQueryExtension(connection_, &eventBase, &errorBase) && DPMSCapable(connection_);
  // TakeNotices reads without flushing the output buffer, so requests still held there must go out
  // now.
  XFlush(connection_);
}

TX11BlankWatch::~TX11BlankWatch() {
  XCloseDisplay(connection_);
}

bool TX11BlankWatch::Visible() {
  const std::uint64_t now = clock_.Milliseconds();
  if (now >= nextNoticeCheck_) {
    nextNoticeCheck_ = now + kNoticeInterval;
    TakeNotices();
  }
  // DPMSInfo waits for the server's reply, hence a separate interval.
  if (hasPower_ && now >= nextPowerCheck_) CheckPower();
  return !saverOn_ && !monitorOff_;
}

void TX11BlankWatch::EndProcessOnLostServer(const std::string& title) {
  x11::EndProcessOnLostServer(connection_, title);
}

void TX11BlankWatch::TakeNotices() {
  // Reads only what has arrived: no request, no wait.
  while (XEventsQueued(connection_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(connection_, &event);
    if (event.type != notifyEvent_) continue;
    const int state = reinterpret_cast<const XScreenSaverNotifyEvent&>(event).state;
    // A cycle notice means it is still on, showing its next picture.
    saverOn_ = state == ScreenSaverOn || state == ScreenSaverCycle;
  }
}

void TX11BlankWatch::CheckPower() {
  nextPowerCheck_ = clock_.Milliseconds() + kPowerCheckInterval;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  // A failed query or disabled DPMS counts as monitor on; standby, suspend and off all count as
  // off.
  monitorOff_ = DPMSInfo(connection_, &level, &enabled) && enabled && level != DPMSModeOn;
}

}  // namespace platform::x11
