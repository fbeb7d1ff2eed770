// The backend's one clock: a wait rounded up to whole milliseconds on it never wakes before the
// millisecond it waited for, which would cost a second wait and make the frame late.
#include "platform/contract/frame_clock.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace platform {
namespace {

TEST(FrameClock, AWaitNeverWakesBeforeItsMillisecond) {
  const TFrameClock clock;
  int early = 0;
  int waited = 0;
  for (int i = 0; i < 300; ++i) {
    // Deadlines one to three milliseconds ahead, from wherever within a millisecond we are.
    const std::uint64_t deadline = clock.Milliseconds() + 1 + static_cast<std::uint64_t>(i % 3);
    const int wait = clock.MillisecondsUntil(deadline);
    if (wait == 0) {
      // Pre-empted between the two readings (a loaded machine): the deadline has come already.
      ASSERT_GE(clock.Milliseconds(), deadline);
      continue;
    }
    ++waited;
    poll(nullptr, 0, wait);
    if (clock.Milliseconds() < deadline) ++early;
  }
  EXPECT_EQ(early, 0);
  EXPECT_GT(waited, 0);
}

TEST(FrameClock, NothingToWaitForOnceTheDeadlineHasCome) {
  const TFrameClock clock;
  const std::uint64_t now = clock.Milliseconds();
  EXPECT_EQ(clock.MillisecondsUntil(now), 0);
  EXPECT_EQ(clock.MillisecondsUntil(0), 0);
  // 33 less the milliseconds that passed while it was asked (a loaded machine may pre-empt).
  const int wait = clock.MillisecondsUntil(now + 33);
  const auto passed = static_cast<int>(clock.Milliseconds() - now);
  EXPECT_GE(wait, 33 - passed);
  EXPECT_LE(wait, 33);
}

}  // namespace
}  // namespace platform
