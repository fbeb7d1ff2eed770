/*
 * Runs the wait loop over a backend's hooks: take what is ready, check the time left, sleep,
 * repeat until the queue holds an event.
 */
#include "platform/contract/queued_backend.h"

#include "platform/framework/errors.h"

namespace platform {

bool TQueuedBackend::WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) {
  TWait wait{WaitClock(), timeoutMs, false};
  while (pending_.empty()) {
    if (wait.Slept || TakesBeforeSleeping(wait)) {
      TakeEvents(wait);
      if (!pending_.empty()) break;
    }
    std::optional<std::uint32_t> left;
    if (timeoutMs) {
      left = MillisecondsLeft(wait);
      // Checked after taking, so a zero time-out still polls once, unless the hook skipped the
      // take.
      if (*left == 0) return false;
    }
    Sleep(left);
    // Later passes always take, so events arriving during the last sleep are found before the
    // time-out is reported.
    wait.Slept = true;
  }
  event = pending_.front();
  pending_.pop_front();
  return true;
}

std::uint32_t TQueuedBackend::MillisecondsLeft(const TWait& wait) const {
  return static_cast<std::uint32_t>(
      clock_.MillisecondsUntil(wait.Begun + wait.TimeoutMs.value_or(0)));
}

int TQueuedBackend::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  ShowPointer(cursorCount_ >= 0);
  return cursorCount_;
}

std::uint32_t TQueuedBackend::TimeGetTime() {
  // Wraps to 0 after 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(clock_.Milliseconds());
}

bool TQueuedBackend::QueryPerformanceCounter(std::int64_t& count) {
  count = clock_.Nanoseconds();
  return true;
}

void TQueuedBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  WriteErrorLine(title.c_str(), message.c_str());
}

}  // namespace platform
