// The SDL2 backend: the real saver on Linux.
//
// Checklist: full screen: 800 x 600 x 16, else 800 x 600 at the display's depth, else the whole
// desktop with the picture scaled by pixel repetition, 4:3 kept, black bars; hidden pointer: a
// display count over SDL_ShowCursor; text: FreeType through TtfText; clock: SDL's millisecond
// ticks; events: a wait on the X connection's socket (SDL_WaitEventTimeout elsewhere), text
// input for characters, focus for activation, SIGINT/SIGTERM/SIGHUP as a close; error box: SDL's
// message box and stderr.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/x11_connection.h"

union SDL_Event;

namespace platform {

class TtfText;

class SdlBackend : public TBackend {
 public:
  // Raises EPlatformError when SDL cannot reach a display at all.
  SdlBackend();
  ~SdlBackend() override;

  void SetApplicationTitle(const std::string& title) override { title_ = title; }
  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;
  bool WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) override;
  int ShowCursor(bool show) override;
  std::uint32_t TimeGetTime() override;
  bool QueryPerformanceCounter(std::int64_t& count) override;
  std::uint32_t GetTickCount() override { return TimeGetTime(); }
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  class Display;
  using Clock = std::chrono::steady_clock;
  // The frame clock: whole milliseconds since start-up.
  std::uint64_t ClockMilliseconds() const;
  static constexpr std::chrono::milliseconds kQueuePassInterval{100};
  void TakeX11Events();
  // Turns one SDL event into the saver's events (a text input may carry several characters).
  void Translate(const SDL_Event& event);

  std::string title_;
  Clock::time_point origin_ = Clock::now();
  std::unique_ptr<TtfText> text_;
  Display* display_ = nullptr;         // the open display, for pointer mapping; owned by TDXDraw
  std::optional<TX11Connection> x11_;  // while a display is open on X11
  bool passDue_ = true;
  Clock::time_point nextPass_{};
  std::deque<TEvent> pending_;
  int cursorCount_ = 0;
};

}  // namespace platform
