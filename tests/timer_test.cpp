// The frame timer's rules, driven through the whole message loop on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "harness/saver.h"
#include "testkit.h"

namespace {

using platform::TEvent;

// One call of the timer's handler: the virtual time in milliseconds and the lag count it was
// given.
struct Tick {
  std::uint64_t at;
  int lag;
};

class TimerTest : public testing::Test {
 protected:
  // Puts a recorder in front of the form's own handler and passes each tick on, so the saver still
  // computes and draws. Call it before Run, or the early ticks go unseen.
  void Record() {
    saver.form->MDXTimer.OnTimer = [this](platform::TObject* sender, int lag) {
      ticks.push_back({saver.backend->Now(), lag});
      saver.form->MDXTimerTimer(sender, lag);
    };
  }
  std::vector<std::uint64_t> Times() const {
    std::vector<std::uint64_t> t;
    for (const Tick& tick : ticks) t.push_back(tick.at);
    return t;
  }
  harness::OffscreenSaver saver{false};
  std::vector<Tick> ticks;
};

TEST_F(TimerTest, TicksEvery33MillisecondsWithLagCountOne) {
  Record();
  saver.backend->CloseAt(1000);
  EXPECT_EQ(saver.app.Run(), 0);
  // The thirtieth tick falls at 990 ms; the next would be at 1023, after the close.
  ASSERT_EQ(ticks.size(), 30u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].at, 33 * (i + 1));
    EXPECT_EQ(ticks[i].lag, 1);
  }
  EXPECT_EQ(saver.backend->Flips(), 30);
}

TEST_F(TimerTest, SlowFrameGivesLagCountButStillOneGeneration) {
  Record();
  // A frame of 100 ms spans three whole periods of 33 ms, hence the lag of 3. The first tick comes
  // before any frame has cost time, so its lag is 1.
  saver.backend->SetFrameCost(100);
  saver.backend->CloseAt(600);
  saver.app.Run();
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_EQ(ticks[0].lag, 1);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].lag, 3) << "tick " << i;
  // The same number of plain ticks on a twin saver gives the same field.
  harness::OffscreenSaver twin{false};
  twin.Show();
  // The twin gets one plain tick per recorded tick. Had a lag of 3 run three generations, the
  // images would differ.
  for (std::size_t i = 0; i < ticks.size(); ++i) twin.Tick();
  EXPECT_TRUE(testkit::SameImages(saver.form->Field, twin.form->Field));
}

TEST_F(TimerTest, NoTicksWhileInactiveAndTheFirstComes33MillisecondsAfterReactivation) {
  Record();
  saver.backend->Post(100, TEvent{TEvent::Kind::Deactivate});
  saver.backend->Post(500, TEvent{TEvent::Kind::Activate});
  saver.backend->CloseAt(600);
  saver.app.Run();
  // The old cadence would have ticked at 528; 533 shows that the period starts afresh at
  // activation.
  EXPECT_EQ(Times(), (std::vector<std::uint64_t>{33, 66, 99, 533, 566, 599}));
}

TEST_F(TimerTest, KeepsItsCadenceAcrossTheMillisecondClockWrapping) {
  Record();
  // The first tick, at start + 33, is still below the 32-bit limit; the second, at start + 66, is
  // past it.
  const std::uint64_t start = 0xFFFFFFFFull - 50;
  // The timer is off while the clock is moved, so its period begins at the new time and the jump
  // does not count as elapsed time.
  saver.form->MDXTimer.SetEnabled(false);
  saver.backend->SetClock(start);
  saver.form->MDXTimer.SetEnabled(true);
  saver.backend->CloseAt(start + 200);
  saver.app.Run();
  ASSERT_EQ(ticks.size(), 6u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].at, start + 33 * (i + 1));
    EXPECT_EQ(ticks[i].lag, 1);
  }
}

TEST_F(TimerTest, ClockFaultsGiveOneTickThenTheNormalCadence) {
  struct Case {
    const char* name;
    std::int64_t jump;  // applied to the clock just after the third tick
  };
  for (const Case c : {Case{"steps back a second", -1000}, Case{"steps back to zero", -99},
                       Case{"resumes after eight hours", 8ll * 3600 * 1000}}) {
    harness::OffscreenSaver s{false};
    std::vector<Tick> seen;
    s.form->MDXTimer.OnTimer = [&](platform::TObject* sender, int lag) {
      seen.push_back({s.backend->Now(), lag});
      s.form->MDXTimerTimer(sender, lag);
      // The size equals 3 only once, so the clock jumps a single time, from inside the third tick
      // at 99 ms.
      if (seen.size() == 3) s.backend->SetClock(static_cast<std::uint64_t>(99 + c.jump));
    };
    // For the jump of -1000 this is -901 wrapped to a huge unsigned value. The sums below still
    // hold, because adding up to 100 does not wrap it again.
    const std::uint64_t resumed = static_cast<std::uint64_t>(99 + c.jump);
    s.backend->CloseAt(resumed + 100);
    s.app.Run();
    // Three ticks before the jump, then four at 0, 33, 66 and 99 ms after it, just ahead of the
    // close at 100.
    ASSERT_EQ(seen.size(), 7u) << c.name;
    // One tick at once on the next idle pass, whatever its LagCount, then every 33 ms again.
    EXPECT_EQ(seen[3].at, resumed) << c.name;
    // The size of the lag depends on the jump, so only its lower bound is checked.
    EXPECT_GE(seen[3].lag, 1) << c.name;
    for (std::size_t i = 4; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].at, resumed + 33 * (i - 3)) << c.name;
      EXPECT_EQ(seen[i].lag, 1) << c.name;
    }
  }
}

TEST_F(TimerTest, DisabledTimerNeverTicks) {
  Record();
  // The recorder stays attached, so a stray tick within the 1000 ms would be caught.
  saver.form->MDXTimer.SetEnabled(false);
  saver.backend->CloseAt(1000);
  saver.app.Run();
  EXPECT_TRUE(ticks.empty());
}

}  // namespace
