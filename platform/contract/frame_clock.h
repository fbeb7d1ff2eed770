// The one clock of a backend on a real system: the frame timer reads it and the event wait
// sleeps on it. It is the steady clock, the one poll() measures its time-outs on, so a wait
// rounded up to whole milliseconds never wakes before the millisecond it waited for.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class TFrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  // Whole milliseconds since the clock was made.
  std::uint64_t Milliseconds() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_).count());
  }

  // A time-out for poll() that ends no earlier than the clock's reading `deadline`; 0 once it
  // has come.
  int MillisecondsUntil(std::uint64_t deadline) const {
    const auto left = origin_ + std::chrono::milliseconds(deadline) - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }

  // The same clock in nanoseconds, for a counter of finer grain.
  std::int64_t Nanoseconds() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
  }

 private:
  Clock::time_point origin_ = Clock::now();
};

}  // namespace platform
