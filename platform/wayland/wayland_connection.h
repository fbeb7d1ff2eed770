// The saver's connection to the Wayland compositor, as the event loop reads it: the socket's
// descriptor, and one read of what arrived, handed to the listeners at once. A broken connection
// or a protocol error is raised, naming what happened, as the compositor gives no second chance.
#pragma once

#include <string>

#include "platform/framework/errors.h"
#include "platform/posix/event_source.h"

struct wl_display;

namespace platform::wayland {

// No compositor to run on, or one without what the saver needs: the caller may take another
// backend.
class EWaylandUnavailable : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

class TWaylandConnection : public posix::TEventSource {
 public:
  // Connects to the compositor that WAYLAND_DISPLAY names. Raises EWaylandUnavailable when none
  // answers.
  TWaylandConnection();
  ~TWaylandConnection() override;
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  wl_display* Display() const { return display_; }

  int Descriptor() const override;
  // Reads what the compositor sent, without waiting, and dispatches it; true when any listener
  // ran. Sends what is still queued first.
  bool ReadArrived() override;
  // Sends the requests made so far; a socket that is full takes the rest at the next flush.
  void Flush();
  // The same, where a broken connection is no news (the screen being given back).
  void FlushQuietly() noexcept;
  // Waits until the compositor has handled every request so far, dispatching what it sends.
  void Roundtrip();

 private:
  // Raises EPlatformError with the connection's error: the compositor's protocol error, or the
  // system's reason.
  [[noreturn]] void Broken() const;

  wl_display* display_ = nullptr;
};

}  // namespace platform::wayland
