#include "platform/x11/x11_event_wait.h"

#include <poll.h>

#include <algorithm>
#include <array>

namespace platform::x11 {

bool TX11EventWait::QueuePassDue() {
  const std::uint64_t now = clock_.Milliseconds();
  const bool arrived = connection_.ReadEvents();
  if (!passDue_ && !arrived && now < nextPass_) return false;
  passDue_ = false;
  nextPass_ = now + kQueuePassInterval;
  return true;
}

bool TX11EventWait::Sleep(int timeoutMs) {
  pollfd wake{wakeFd_, POLLIN, 0};
  if (poll(&wake, 1, timeoutMs) != 0) passDue_ = true;  // a signal
  return wake.revents != 0;
}

bool TX11EventWait::SleepOnSocket(int timeoutMs) {
  const int untilPass = clock_.MillisecondsUntil(nextPass_);
  const int wait = timeoutMs < 0 ? untilPass : std::min(timeoutMs, untilPass);
  std::array<pollfd, 2> fds{{{connection_.Socket(), POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
  // Readable, interrupted by a signal, or broken: a pass over the queue finds out which.
  if (poll(fds.data(), fds.size(), wait) != 0) passDue_ = true;
  return fds[1].revents != 0;
}

}  // namespace platform::x11
