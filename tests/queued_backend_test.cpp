// The wait loop, the pointer count and the error line that the backends share, on a scripted
// system whose clock moves only when the backend sleeps.
#include "platform/contract/queued_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::TEvent;

// Events become ready at virtual times; a sleep lasts its whole time unless a wake-up (an event
// ready, or a system message that brings none) ends it early.
class TScriptedBackend : public platform::TQueuedBackend {
 public:
  // A key press that becomes ready once the virtual clock reaches At.
  struct TArrival {
    std::uint64_t At;
    char32_t Key;
  };

  std::uint64_t now = 0;
  bool takesBeforeSleeping = true;
  std::vector<TArrival> arrivals;    // in time order
  std::vector<std::uint64_t> wakes;  // early wake-ups that bring nothing
  std::vector<std::string> log;
  std::vector<bool> pointerShown;

  std::unique_ptr<platform::TDisplayDevice> OpenDisplay(const platform::TDisplayRequest&) override {
    return nullptr;
  }

 protected:
  // Logs the time of each take, then posts everything due by now, including arrivals at exactly
  // this time. It stops at the first later one, which is why the list must be in time order.
  void TakeEvents(const TWait&) override {
    log.push_back("take@" + std::to_string(now));
    while (!arrivals.empty() && arrivals.front().At <= now) {
      Post({TEvent::Kind::KeyPress, arrivals.front().Key});
      arrivals.erase(arrivals.begin());
    }
  }
  bool TakesBeforeSleeping(const TWait&) const override { return takesBeforeSleeping; }
  void Sleep(std::optional<std::uint32_t> waitMs) override {
    log.push_back(waitMs ? "sleep " + std::to_string(*waitMs) : "sleep forever");
    // An untimed sleep has no end of its own, so a script that uses one needs an arrival;
    // otherwise nothing would ever be queued.
    std::uint64_t until = waitMs ? now + *waitMs : UINT64_MAX;
    // An arrival that is already due ends the sleep at its own time: with the clock at 0 and a key
    // at 0, "sleep 10" is logged but the clock stays at 0.
    if (!arrivals.empty()) until = std::min(until, arrivals.front().At);
    for (const std::uint64_t wake : wakes) {
      // Wakes stay in the list after use, so one at or before the present must be passed over.
      // After waking at 3, the next sleep of 7 then runs on to 10 instead of ending at once.
      if (wake > now) until = std::min(until, wake);
    }
    now = until;
  }
  std::uint64_t WaitClock() const override { return now; }
  std::uint32_t MillisecondsLeft(const TWait& wait) const override {
    // Measured from the start of the wait, not from the last sleep, so early wake-ups do not
    // lengthen it: begun at 0 with 10 allowed, 7 are left at time 3. Comparing before subtracting
    // keeps a passed deadline from wrapping round to a huge unsigned value.
    const std::uint64_t deadline = wait.Begun + wait.TimeoutMs.value_or(0);
    return deadline > now ? static_cast<std::uint32_t>(deadline - now) : 0;
  }
  void ShowPointer(bool visible) override { pointerShown.push_back(visible); }
};

// One scripted wait and its outcome. expectLog is the exact sequence of takes and sleeps, so a
// superfluous call fails the case even when the event and the final time are right.
struct TWaitCase {
  const char* name;
  bool takesBeforeSleeping;
  std::optional<std::uint32_t> timeoutMs;
  std::vector<TScriptedBackend::TArrival> arrivals;
  std::vector<std::uint64_t> wakes;
  bool expectEvent;
  std::vector<std::string> expectLog;
  std::uint64_t expectNow;
};

TEST(QueuedBackend, WaitTakesSleepsForWhatIsLeftAndGivesUpAtTheTimeOut) {
  const std::vector<TWaitCase> cases{
      {"ready at once", true, 10, {{0, 'a'}}, {}, true, {"take@0"}, 0},
      {"nothing within the time-out",
       true,
       10,
       {{15, 'a'}},
       {},
       false,
       {"take@0", "sleep 10", "take@10"},
       10},
      {"a zero time-out takes once and never sleeps", true, 0, {}, {}, false, {"take@0"}, 0},
      {"an event ends the sleep early",
       true,
       10,
       {{4, 'a'}},
       {},
       true,
       {"take@0", "sleep 10", "take@4"},
       4},
      {"an empty wake-up sleeps again for what is left",
       true,
       10,
       {},
       {3},
       false,
       {"take@0", "sleep 10", "take@3", "sleep 7", "take@10"},
       10},
      {"untimed sleeps until something comes",
       true,
       std::nullopt,
       {{25, 'a'}},
       {},
       true,
       {"take@0", "sleep forever", "take@25"},
       25},
      {"taken only after the first sleep",
       false,
       10,
       {{0, 'a'}},
       {},
       true,
       {"sleep 10", "take@0"},
       0},
      {"not taking first, a zero time-out neither takes nor sleeps",
       false,
       0,
       {{0, 'a'}},
       {},
       false,
       {},
       0},
  };
  for (const TWaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case starts with the clock at 0 and an empty queue and log.
    TScriptedBackend backend;
    backend.takesBeforeSleeping = c.takesBeforeSleeping;
    backend.arrivals = c.arrivals;
    backend.wakes = c.wakes;
    TEvent event;
    EXPECT_EQ(backend.WaitEvent(event, c.timeoutMs), c.expectEvent);
    if (c.expectEvent) {
      EXPECT_EQ(event.Key, U'a');
    }
    EXPECT_EQ(backend.log, c.expectLog);
    EXPECT_EQ(backend.now, c.expectNow);
  }
}

TEST(QueuedBackend, QueuedEventsComeOutInOrderWithoutAskingTheSystem) {
  TScriptedBackend backend;
  // This key is due from the start, so an early take would not change the order of the keys. The
  // log is what shows whether the system was asked too soon.
  backend.arrivals = {{0, 'c'}};
  backend.Post({TEvent::Kind::KeyPress, U'a'});
  backend.Post({TEvent::Kind::KeyPress, U'b'});
  TEvent event;
  std::u32string keys;
  while (backend.WaitEvent(event, 0)) keys += event.Key;
  EXPECT_EQ(keys, U"abc");
  // The first two waits are served from the queue and log nothing. The third takes once and gets
  // 'c'; the fourth takes once, finds nothing and ends the loop.
  EXPECT_EQ(backend.log, (std::vector<std::string>{"take@0", "take@0"}));
}

// The count starts at 0, so the first hide gives -1, and two hides need two shows before the
// pointer is visible again.
TEST(QueuedBackend, PointerCountsAsWindowsDoesAndShowsAtZeroOrMore) {
  TScriptedBackend backend;
  EXPECT_EQ(backend.ShowCursor(false), -1);
  EXPECT_EQ(backend.ShowCursor(false), -2);
  EXPECT_EQ(backend.ShowCursor(true), -1);
  EXPECT_EQ(backend.ShowCursor(true), 0);
  EXPECT_EQ(backend.ShowCursor(true), 1);
  EXPECT_EQ(backend.CursorCount(), 1);
  // ShowPointer is called on every change of the count, also when visibility stays the same: the
  // counts -1, -2, -1, 0, 1 give five entries.
  EXPECT_EQ(backend.pointerShown, (std::vector<bool>{false, false, false, true, true}));
}

TEST(QueuedBackend, ErrorBoxWritesTitleAndMessageOnStderr) {
  TScriptedBackend backend;
  testing::internal::CaptureStderr();
  backend.ShowErrorBox("Quorvane", "the display was lost");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quorvane: the display was lost\n");
}

}  // namespace
