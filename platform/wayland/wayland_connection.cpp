#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace platform::wayland {

namespace {

// libwayland's own lines on stderr would come beside the saver's one line, which says what failed.
void DropLibraryLine(const char*, std::va_list) {}

}  // namespace

TWaylandConnection::TWaylandConnection() {
  wl_log_set_handler_client(DropLibraryLine);
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    const int error = errno;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string compositor =
        std::string("cannot connect to the Wayland compositor ") + (name != nullptr ? name : "");
    // A relative socket name lies in the runtime folder.
    if ((runtime == nullptr || *runtime == '\0') && (name == nullptr || *name != '/')) {
      throw EWaylandUnavailable(compositor + ": XDG_RUNTIME_DIR, where its socket is, is not set");
    }
    throw EWaylandUnavailable(compositor + " (" + std::strerror(error) + ")");
  }
}

TWaylandConnection::~TWaylandConnection() {
  // Whatever is still queued goes before the socket closes.
  FlushQuietly();
  wl_display_disconnect(display_);
}

int TWaylandConnection::Descriptor() const {
  return wl_display_get_fd(display_);
}

bool TWaylandConnection::ReadArrived() {
  bool dispatched = false;
  // Events already read but not dispatched must go first: only then may the socket be read.
  while (wl_display_prepare_read(display_) != 0) {
    const int count = wl_display_dispatch_pending(display_);
    if (count < 0) Broken();
    dispatched = dispatched || count > 0;
  }
  Flush();
  pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
  if (poll(&socket, 1, 0) > 0) {
    // A hang-up is read too: the read then fails, and says why.
    if (wl_display_read_events(display_) < 0) Broken();
  } else {
    wl_display_cancel_read(display_);
  }
  const int count = wl_display_dispatch_pending(display_);
  if (count < 0) Broken();
  return dispatched || count > 0;
}

void TWaylandConnection::Flush() {
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) Broken();
}

void TWaylandConnection::FlushQuietly() noexcept {
  wl_display_flush(display_);
}

void TWaylandConnection::Roundtrip() {
  if (wl_display_roundtrip(display_) < 0) Broken();
}

void TWaylandConnection::Broken() const {
  const int error = wl_display_get_error(display_);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    throw EPlatformError("the Wayland compositor ended the connection: protocol error " +
                         std::to_string(code) + " on " +
                         (interface != nullptr ? interface->name : "an unknown object") + "@" +
                         std::to_string(id));
  }
  throw EPlatformError(std::string("the connection to the Wayland compositor was lost (") +
                       std::strerror(error != 0 ? error : EPIPE) + ")");
}

}  // namespace platform::wayland
