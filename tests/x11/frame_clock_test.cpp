// The backend's one clock: a wait rounded up to whole milliseconds on it never wakes before the
// millisecond it waited for, which would cost a second wait and make the frame late.
#include "platform/frame_clock.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace platform {
namespace {

TEST(FrameClock, AWaitNeverWakesBeforeItsMillisecond) {
  const TFrameClock clock;
  int early = 0;
  for (int i = 0; i < 300; ++i) {
    // Deadlines one to three milliseconds ahead, from wherever within a millisecond we are.
    const std::uint64_t deadline = clock.Milliseconds() + 1 + static_cast<std::uint64_t>(i % 3);
    const int wait = clock.MillisecondsUntil(deadline);
    ASSERT_GT(wait, 0);
    poll(nullptr, 0, wait);
    if (clock.Milliseconds() < deadline) ++early;
  }
  EXPECT_EQ(early, 0);
}

TEST(FrameClock, NothingToWaitForOnceTheDeadlineHasCome) {
  const TFrameClock clock;
  const std::uint64_t now = clock.Milliseconds();
  EXPECT_EQ(clock.MillisecondsUntil(now), 0);
  EXPECT_EQ(clock.MillisecondsUntil(0), 0);
  EXPECT_GE(clock.MillisecondsUntil(now + 33), 33);
  EXPECT_LE(clock.MillisecondsUntil(now + 33), 34);
}

}  // namespace
}  // namespace platform
