// The offscreen backend: a whole saver with no display, on a virtual clock, for tests and
// developer tools. What it does for each service: docs/backends.md.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/contract/queued_backend.h"
#include "platform/contract/text_painter.h"

namespace platform::offscreen {

class TOffscreenBackend : public TQueuedBackend {
 public:
  // `withText` false gives a backend without a font, as on a system that has none.
  explicit TOffscreenBackend(bool withText = true);
  ~TOffscreenBackend() override;

  // --- the script ---
  // Virtual time counts milliseconds in 64 bits; the millisecond clock shows its low 32 bits and
  // so wraps as the real one does.
  // Queues `event` to arrive at virtual time `atMs` (events keep their order).
  void Post(std::uint64_t atMs, const TEvent& event);
  // When nothing else is left to happen before `atMs`, the window is closed at that time.
  void CloseAt(std::uint64_t atMs) { closeAt_ = atMs; }
  // Virtual milliseconds that each flip takes, to stand for a slow frame.
  void SetFrameCost(std::uint32_t ms) { frameCost_ = ms; }
  void SetClock(std::uint64_t ms) { now_ = ms; }
  std::uint64_t Now() const { return now_; }
  void SetPerformanceCounter(std::optional<std::int64_t> count) { performanceCounter_ = count; }
  void SetTickCount(std::uint32_t ms) { tickCount_ = ms; }
  using TQueuedBackend::SetCursorCount;
  // Makes the next OpenDisplay fail, as a display that refuses every mode would.
  void RefuseDisplay() { refuseDisplay_ = true; }
  // Makes the next OpenDisplay fail with `message`, as a step other than the mode (the window,
  // the surface) would.
  void FailDisplay(std::string message) { displayFailure_ = std::move(message); }
  // Makes the flip after `flips` good ones raise an error, as a display lost mid-run would.
  void FailFlipAfter(int flips) { failFlipAfter_ = flips; }

  // --- what happened ---
  int ShowCursorCalls() const { return showCursorCalls_; }
  int Flips() const { return flips_; }
  bool DisplayOpen() const { return displayOpen_; }
  bool ClosedByScript() const { return closedByScript_; }
  const std::optional<TDisplayRequest>& LastRequest() const { return lastRequest_; }
  const std::vector<std::string>& ErrorBoxes() const { return errorBoxes_; }
  bool HasFont() const;
  // The last frame shown, 800 x 600 5-6-5 pixels, row by row; empty before the first flip.
  const std::vector<std::uint16_t>& Screen() const { return screen_; }

  // --- TBackend ---
  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;
  int ShowCursor(bool show) override;
  std::uint32_t TimeGetTime() override { return static_cast<std::uint32_t>(now_); }
  bool QueryPerformanceCounter(std::int64_t& count) override;
  std::uint32_t GetTickCount() override { return tickCount_; }
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  class TDevice;
  struct TScheduled {
    std::uint64_t at;
    TEvent event;
  };

  // The wait on virtual time: the script is the system's queue, and sleeping moves the clock.
  void TakeEvents(const TWait& wait) override;
  void Sleep(std::optional<std::uint32_t> waitMs) override;
  std::uint64_t WaitClock() const override { return now_; }
  std::uint32_t MillisecondsLeft(const TWait& wait) const override;

  std::unique_ptr<TTextPainter> text_;
  std::deque<TScheduled> script_;
  std::optional<std::uint64_t> closeAt_;
  std::uint64_t now_ = 0;
  std::uint32_t frameCost_ = 0;
  std::optional<std::int64_t> performanceCounter_ = 0;
  std::uint32_t tickCount_ = 0;
  int showCursorCalls_ = 0;
  int flips_ = 0;
  bool refuseDisplay_ = false;
  std::optional<std::string> displayFailure_;
  std::optional<int> failFlipAfter_;
  bool displayOpen_ = false;
  bool closedByScript_ = false;
  std::optional<TDisplayRequest> lastRequest_;
  std::vector<std::string> errorBoxes_;
  std::vector<std::uint16_t> screen_;
};

}  // namespace platform::offscreen
