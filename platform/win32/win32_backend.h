// The Win32 backend: the real saver on Windows.
//
// Checklist: full screen: a borderless top-most popup, ChangeDisplaySettings to 800 x 600 x 16,
// else 800 x 600 at the current depth, else the desktop with the picture scaled by pixel
// repetition, 4:3 kept, black bars, on the primary monitor, every other monitor covered by a
// black window; the mode is given back whenever the display closes; hidden pointer: the real
// ShowCursor; text: GDI on a 5-6-5 DIB section (the default GUI face); clock: timeGetTime with
// timeBeginPeriod(1) while the backend lives; events: MsgWaitForMultipleObjects up to the due time,
// WM_CHAR, WM_MOUSEMOVE, WM_ACTIVATEAPP, the console display's power state (inactive while it is
// off); a close for WM_CLOSE (the window closed, Alt+F4, "End task"), the session ending
// (WM_ENDSESSION, which gives the screen back at once) and console control events (Ctrl+C under
// Wine from a terminal); error box: MessageBox. DPI: per-monitor aware through the program's
// manifest, so every size is in physical pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/queued_backend.h"
#include "platform/win32/console_control.h"

namespace platform::win32 {

class TWin32Backend : public TQueuedBackend {
 public:
  TWin32Backend();
  ~TWin32Backend() override;
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;
  // The system keeps the count.
  int ShowCursor(bool show) override;
  std::uint32_t TimeGetTime() override;
  bool QueryPerformanceCounter(std::int64_t& count) override;
  std::uint32_t GetTickCount() override;
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 private:
  // Dispatches the messages waiting in the thread's queue until one of them brings an event (the
  // display's window procedure posts its events).
  void TakeEvents(const TWait& wait) override;
  // Until a message comes or the time is up.
  void Sleep(std::optional<std::uint32_t> waitMs) override;
  // The wait measures on timeGetTime, as the frame timer does.
  std::uint64_t WaitClock() const override;
  std::uint32_t MillisecondsLeft(const TWait& wait) const override;

  bool timerPeriodSet_ = false;
  TConsoleControl consoleControl_;
};

}  // namespace platform::win32
