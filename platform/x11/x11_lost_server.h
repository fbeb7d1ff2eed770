// The X server gone (killed, or the session ended): Xlib's default is a line of its own and an
// exit behind the saver's back. Here the process ends at once with status 1 and one line of the
// saver's, from whichever of its connections finds the server gone first.
#pragma once

#include <string>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace platform::x11 {

// From now on `connection`'s loss ends the process with "TITLE: the X server DISPLAY went away"
// on stderr and status 1; none of the saver's clean-up runs (there is nothing left to give back
// to a server that has gone; the mode guardian sees it too). `title` is read then, and must
// outlive the connection.
void EndProcessOnLostServer(_XDisplay* connection, const std::string& title);

}  // namespace platform::x11
