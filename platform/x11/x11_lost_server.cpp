#include "platform/x11/x11_lost_server.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

namespace platform::x11 {
namespace {

// Xlib calls this first and the connection's exit handler after it: the line is the latter's.
int SayNothing(::Display*) {
  return 0;
}

// Xlib holds no lock here and the process ends next: only what is safe then, one write and
// _exit.
void EndWithOneLine(::Display* connection, void* title) {
  const std::string line = *static_cast<const std::string*>(title) + ": the X server " +
                           DisplayString(connection) + " went away\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

}  // namespace

void EndProcessOnLostServer(::Display* connection, const std::string& title) {
  if (connection == nullptr) return;
  XSetIOErrorHandler(SayNothing);
  // Xlib's handler takes its data as a plain pointer; the title is only read.
  XSetIOErrorExitHandler(connection, EndWithOneLine, const_cast<std::string*>(&title));
}

}  // namespace platform::x11
