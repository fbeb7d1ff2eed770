// The plumbing every backend shares: the event queue and its one wait loop, the pointer count,
// the title, the error line and the clock services (docs/backends.md).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/contract/frame_clock.h"
#include "platform/framework/backend/backend.h"

namespace platform {

class TQueuedBackend : public TBackend {
 public:
  void SetApplicationTitle(const std::string& title) override { title_ = title; }
  const std::string& ApplicationTitle() const { return title_; }

  bool WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) override;

  // Counts as the Windows call does, and shows the pointer while the count is not negative.
  int ShowCursor(bool show) override;
  int CursorCount() const { return cursorCount_; }

  // The steady frame clock's.
  std::uint32_t TimeGetTime() override;
  bool QueryPerformanceCounter(std::int64_t& count) override;
  std::uint32_t GetTickCount() override { return TimeGetTime(); }

  // "title: message" on stderr, for a saver started from a terminal or a script.
  void ShowErrorBox(const std::string& title, const std::string& message) override;

  // Queues `event` behind those already queued.
  void Post(const TEvent& event) { pending_.push_back(event); }

 protected:
  // One call of WaitEvent as the hooks see it.
  struct TWait {
    std::uint64_t Begun = 0;                 // the wait clock's reading when the call began
    std::optional<std::uint32_t> TimeoutMs;  // empty: for ever
    bool Slept = false;                      // false until the first sleep of the call
  };

  // Moves what the system has ready into the queue, without blocking.
  virtual void TakeEvents(const TWait& wait) = 0;
  // False to skip taking before the first sleep of a call: with a frame due later, what comes
  // meanwhile is then taken in one pass after the sleep.
  virtual bool TakesBeforeSleeping(const TWait&) const { return true; }
  // Blocks until an event may be ready or `waitMs` has passed (for ever when empty).
  virtual void Sleep(std::optional<std::uint32_t> waitMs) = 0;

  // The wait's clock: a reading, and what is left of a timed wait's time-out (0 once it has
  // passed). The frame clock's in whole milliseconds, a partial one counting as whole.
  virtual std::uint64_t WaitClock() const { return clock_.Milliseconds(); }
  virtual std::uint32_t MillisecondsLeft(const TWait& wait) const;

  // The count has changed: the pointer is to be shown when `visible`. Left alone by default.
  virtual void ShowPointer(bool /*visible*/) {}

  void SetCursorCount(int count) { cursorCount_ = count; }
  std::deque<TEvent>& Pending() { return pending_; }
  const TFrameClock& Clock() const { return clock_; }

 private:
  std::string title_;
  std::deque<TEvent> pending_;
  int cursorCount_ = 0;
  TFrameClock clock_;
};

}  // namespace platform
