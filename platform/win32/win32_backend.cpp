/*
 * Serves the saver's events, waits, clocks and error box through Win32 calls on the thread's
 * message queue. TakeEvents dispatches messages until an event is pending, Sleep blocks until more
 * input or the time limit, and MillisecondsLeft measures on the same timeGetTime clock that
 * WaitClock reads. A failure stored through Fail during a dispatch is raised again from
 * TakeEvents.
 */
#include "platform/win32/win32_backend.h"

#include <utility>

#include "platform/contract/backend_factory.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

TWin32Backend::TWin32Backend() {
  // The default tick of 15.6 ms would stretch the 33 ms frame to 47 ms: ask for 1 ms while the
  // saver runs.
  timerPeriodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
}

TWin32Backend::~TWin32Backend() {
  if (timerPeriodSet_) timeEndPeriod(1);
}

std::unique_ptr<TDisplayDevice> TWin32Backend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<TWin32Display>(*this, request);
}

void TWin32Backend::TakeEvents(const TWait&) {
  MSG message;
  while (Pending().empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A thread message has no window, so DispatchMessageW would drop the end request; it has to be
    // caught here.
    if (message.message == WM_QUIT ||
        (message.hwnd == nullptr && message.message == TConsoleControl::kEndRequest)) {
      Post({TEvent::Kind::Close});
      break;
    }
    TranslateMessage(&message);  // turns key presses into WM_CHAR
    DispatchMessageW(&message);
    // Emptied before the throw, so that the same failure is not raised again by a later message.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }
}

void TWin32Backend::Sleep(std::optional<std::uint32_t> waitMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs.value_or(INFINITE), QS_ALLINPUT);
}

std::uint64_t TWin32Backend::WaitClock() const {
  return timeGetTime();
}

std::uint32_t TWin32Backend::MillisecondsLeft(const TWait& wait) const {
  // On the clock's own 32 bits, so that a wait across its wrap measures right.
  const DWORD elapsed = timeGetTime() - static_cast<DWORD>(wait.Begun);
  const DWORD timeout = wait.TimeoutMs.value_or(0);
  // Begun at 0xFFFFFFF0 and now at 0x10, 32 ms have passed, leaving 1 of 33. The comparison keeps
  // an overdue wait from wrapping to a huge remainder.
  return elapsed >= timeout ? 0 : timeout - elapsed;
}

int TWin32Backend::ShowCursor(bool show) {
  return ::ShowCursor(show ? TRUE : FALSE);
}

std::uint32_t TWin32Backend::TimeGetTime() {
  return timeGetTime();
}

bool TWin32Backend::QueryPerformanceCounter(std::int64_t& count) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  // The frequency is only checked, not handed out; on failure count stays untouched.
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) return false;
  if (!::QueryPerformanceCounter(&now)) return false;
  count = now.QuadPart;
  return true;
}

std::uint32_t TWin32Backend::GetTickCount() {
  return ::GetTickCount();
}

void TWin32Backend::ShowErrorBox(const std::string& title, const std::string& message) {
  TQueuedBackend::ShowErrorBox(title, message);
  MessageBoxW(nullptr, Widen(message).c_str(), Widen(title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace platform::win32

namespace platform {

std::unique_ptr<TBackend> CreateBackend() {
  return std::make_unique<win32::TWin32Backend>();
}

}  // namespace platform
