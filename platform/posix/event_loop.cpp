#include "platform/posix/event_loop.h"

#include <poll.h>

#include <array>
#include <utility>

namespace platform::posix {

TEventLoop::TEventLoop(const TFrameClock& clock, std::uint64_t queuePassIntervalMs)
    : clock_(clock), passInterval_(queuePassIntervalMs) {}

void TEventLoop::Watch(std::unique_ptr<TEventSource> source) {
  source_ = std::move(source);
  passDue_ = true;
  nextPass_ = 0;
}

bool TEventLoop::TakesBeforeSleeping(std::optional<std::uint32_t> timeoutMs) const {
  return !source_ || !timeoutMs || *timeoutMs == 0;
}

bool TEventLoop::TakeSignals() {
  if (source_ && !signalled_) return false;
  signalled_ = false;
  return signals_.TakeSignals();
}

bool TEventLoop::QueuePassDue() {
  if (!source_) return true;
  const std::uint64_t now = clock_.Milliseconds();
  const bool arrived = source_->ReadArrived();
  if (!passDue_ && !arrived && now < nextPass_) return false;
  passDue_ = false;
  nextPass_ = now + passInterval_;
  return true;
}

// The due time is a whole millisecond of the frame clock, and each wait is rounded up to whole
// milliseconds on the same clock: a wake never lands before it, which would cost a second wait and
// a late frame.
void TEventLoop::Sleep(std::optional<std::uint32_t> waitMs) {
  std::array<pollfd, 2> watched{{{signals_.ReadEnd(), POLLIN, 0}, {-1, POLLIN, 0}}};
  nfds_t count = 1;
  int timeoutMs = -1;  // no frame due and no source: only a signal can end it
  if (waitMs) {
    timeoutMs = static_cast<int>(*waitMs);
  } else if (source_) {
    watched[1].fd = source_->Descriptor();
    count = 2;
    timeoutMs = clock_.MillisecondsUntil(nextPass_);
  }
  // Readable, interrupted by a signal, or broken: a pass over the queue finds out which.
  if (poll(watched.data(), count, timeoutMs) != 0) passDue_ = true;
  signalled_ = watched[0].revents != 0;
}

}  // namespace platform::posix
