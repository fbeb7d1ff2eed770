#include "platform/x11/x11_withdrawal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstring>

#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {
namespace {

// True once WM_STATE is gone or says Withdrawn, or the window cannot be read at all.
bool Withdrawn(Display* display, Window window, Atom wmState) {
  const TX11ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, window, wmState, 0, 1, False, wmState, &type,
                                      &format, &count, &after, &data);
  bool withdrawn = true;
  if (read == Success && type == wmState && format == 32 && count >= 1) {
    long state = 0;
    std::memcpy(&state, data, sizeof state);
    withdrawn = state == WithdrawnState;
  }
  if (data != nullptr) XFree(data);
  return withdrawn;
}

}  // namespace

void WaitUntilWithdrawn(const TX11Window& window, int timeoutMs) {
  Display* display = window.Connection;
  // Only-if-exists: no manager ever named the atom, so none marked the window.
  const Atom wmState = XInternAtom(display, "WM_STATE", True);
  if (wmState == None) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Withdrawn(display, window.Id, wmState) && Clock::now() < deadline) {
    // The manager answers within its own event loop's turn: a few milliseconds between reads.
    poll(nullptr, 0, 5);
  }
}

}  // namespace platform::x11
