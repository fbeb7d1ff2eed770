// The Win32 backend: the real saver on Windows. What it does for each service: docs/backends.md.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/contract/queued_backend.h"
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
  // A failure inside a window procedure, which must not throw through the system's code: the
  // wait raises it once the message's dispatch has returned.
  void Fail(const std::exception_ptr& failure) { failure_ = failure; }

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
  std::exception_ptr failure_;
  TConsoleControl consoleControl_;
};

}  // namespace platform::win32
