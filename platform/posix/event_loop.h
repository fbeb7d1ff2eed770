// The one wait of the Linux backends: the display's descriptor, the signal pipe and the frame
// timer in one poll(), and a pass over the display's queue once a frame, or at least every
// kQueuePassInterval while no frame is due. Why this shape: docs/backends.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/contract/frame_clock.h"
#include "platform/posix/event_source.h"
#include "platform/posix/signal_pipe.h"

namespace platform::posix {

class TEventLoop {
 public:
  static constexpr std::uint64_t kQueuePassInterval = 100;  // ms

  // Routes the termination signals into the loop (TSignalPipe, whose errors it raises). `clock`
  // is the backend's frame clock, which must outlive the loop.
  explicit TEventLoop(const TFrameClock& clock,
                      std::uint64_t queuePassIntervalMs = kQueuePassInterval);

  // From now on sleeps on `source`'s descriptor as well and reads it before each pass; with none
  // (null) the backend sleeps elsewhere, and passes over its queue and reads the signals at every
  // take.
  void Watch(std::unique_ptr<TEventSource> source);
  bool Watching() const { return source_ != nullptr; }

  // Whether the backend takes what is ready before the first sleep of a wait of `timeoutMs`
  // (empty: for ever). Not with a frame due later: what comes meanwhile is then taken in one pass
  // after the sleep, as right after a frame there is seldom anything but the server's report of
  // it, and each read is a system call.
  bool TakesBeforeSleeping(std::optional<std::uint32_t> timeoutMs) const;
  // True when a termination signal came. The pipe is read only where the loop's last sleep found
  // it readable, or where a sleep elsewhere may have missed it.
  bool TakeSignals();
  // Reads what the source sent; true when the backend should now pass over its queue: something
  // came, a sleep was cut short, or a pass is due.
  bool QueuePassDue();
  // With a frame due in `waitMs`, sleeps until then, woken by a signal alone: what the display
  // sends meanwhile is taken in one pass when the frame is due. With none (empty), sleeps until
  // the source or a signal wakes it, or the next pass is due; with no source either, until a
  // signal comes.
  void Sleep(std::optional<std::uint32_t> waitMs);

  // Readable once a signal has come: for a wait of the backend's own.
  int SignalDescriptor() const { return signals_.ReadEnd(); }

 private:
  const TFrameClock& clock_;
  std::uint64_t passInterval_;
  TSignalPipe signals_;
  std::unique_ptr<TEventSource> source_;
  // The pipe may hold a signal that nobody has read: the last sleep found it readable, or there
  // has been none yet (a signal may have come during start-up).
  bool signalled_ = true;
  bool passDue_ = true;
  std::uint64_t nextPass_ = 0;
};

}  // namespace platform::posix
