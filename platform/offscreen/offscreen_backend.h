// The offscreen backend: a whole saver with no display, for tests and developer tools.
//
// Checklist: full screen: an in-memory 800 x 600 5-6-5 surface, the last flipped frame kept;
// hidden pointer: a display count; text: FreeType through TTrueTypeText (none when no font is
// found); clock: virtual, moved only by waiting or by a frame's cost; events: scripted at virtual
// times; activation: scripted; error box: recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class TTrueTypeText;

class TOffscreenBackend : public TBackend {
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
  void SetCursorCount(int count) { cursorCount_ = count; }
  // Makes the next OpenDisplay fail, as a display that refuses every mode would.
  void RefuseDisplay() { refuseDisplay_ = true; }
  // Makes the next OpenDisplay fail with `message`, as a step other than the mode (the window,
  // the surface) would.
  void FailDisplay(std::string message) { displayFailure_ = std::move(message); }
  // Makes the flip after `flips` good ones raise an error, as a display lost mid-run would.
  void FailFlipAfter(int flips) { failFlipAfter_ = flips; }

  // --- what happened ---
  int CursorCount() const { return cursorCount_; }
  int ShowCursorCalls() const { return showCursorCalls_; }
  int Flips() const { return flips_; }
  bool DisplayOpen() const { return displayOpen_; }
  bool ClosedByScript() const { return closedByScript_; }
  const std::string& ApplicationTitle() const { return title_; }
  const std::optional<TDisplayRequest>& LastRequest() const { return lastRequest_; }
  const std::vector<std::string>& ErrorBoxes() const { return errorBoxes_; }
  bool HasFont() const;
  // The last frame shown, 800 x 600 5-6-5 pixels, row by row; empty before the first flip.
  const std::vector<std::uint16_t>& Screen() const { return screen_; }

  // --- TBackend ---
  void SetApplicationTitle(const std::string& title) override { title_ = title; }
  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;
  bool WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) override;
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

  std::unique_ptr<TTrueTypeText> text_;
  std::deque<TScheduled> script_;
  std::optional<std::uint64_t> closeAt_;
  std::uint64_t now_ = 0;
  std::uint32_t frameCost_ = 0;
  std::optional<std::int64_t> performanceCounter_ = 0;
  std::uint32_t tickCount_ = 0;
  int cursorCount_ = 0;
  int showCursorCalls_ = 0;
  int flips_ = 0;
  bool refuseDisplay_ = false;
  std::optional<std::string> displayFailure_;
  std::optional<int> failFlipAfter_;
  bool displayOpen_ = false;
  bool closedByScript_ = false;
  std::string title_;
  std::optional<TDisplayRequest> lastRequest_;
  std::vector<std::string> errorBoxes_;
  std::vector<std::uint16_t> screen_;
};

}  // namespace platform
