// A top-level window is destroyed only once the window manager has let go of it. A manager that
// is still handling the window's unmapping (its WM_STATE, its _NET_WM_STATE, its place) when the
// window is destroyed gets BadWindow for those requests; sway's, on Xwayland, has been seen to
// end the whole session soon after such errors. The manager says it is done by marking the
// window Withdrawn in WM_STATE, or by removing the property (ICCCM 4.1.4).
#pragma once

#include "platform/x11/x11_window.h"

namespace platform::x11 {

// Waits, after the window was unmapped, until no window manager holds it as mapped any more, at
// most `timeoutMs` (a manager that never answers must not keep the screen). At once where no
// manager ever marked the window (none runs, or the window was never shown).
void WaitUntilWithdrawn(const TX11Window& window, int timeoutMs = 500);

}  // namespace platform::x11
