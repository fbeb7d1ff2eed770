// Waiting for events on X11 under SDL: one pass over SDL's queue per frame, a sleep on the
// connection's socket in between (docs/backends.md).
#pragma once

#include <cstdint>

#include "platform/contract/frame_clock.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

class TX11EventWait {
 public:
  static constexpr std::uint64_t kQueuePassInterval = 100;  // ms

  // `wakeFd` (the signal pipe's read end) ends any sleep when it becomes readable.
  TX11EventWait(TX11Connection connection, const TFrameClock& clock, int wakeFd)
      : connection_(connection), clock_(clock), wakeFd_(wakeFd) {}

  // Reads what the server sent; true when the toolkit should now pass over its queue: something
  // came, a sleep was cut short, or a pass is due.
  bool QueuePassDue();
  // Sleeps for timeoutMs, waking only for the wake descriptor. Returns whether that is readable.
  bool Sleep(int timeoutMs);
  // Sleeps until the socket or the wake descriptor is readable, the next pass is due, or
  // timeoutMs is over (-1: no time-out of its own). Returns whether the wake descriptor is
  // readable.
  bool SleepOnSocket(int timeoutMs);

 private:
  TX11Connection connection_;
  const TFrameClock& clock_;
  int wakeFd_;
  bool passDue_ = true;
  std::uint64_t nextPass_ = 0;
};

}  // namespace platform::x11
