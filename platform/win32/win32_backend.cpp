#include "platform/win32/win32_backend.h"

#include <cstdio>

#include "platform/backend_factory.h"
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

void TWin32Backend::PumpMessages() {
  MSG message;
  while (pending_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT ||
        (message.hwnd == nullptr && message.message == TConsoleControl::kEndRequest)) {
      Post({TEvent::Kind::Close});
      break;
    }
    TranslateMessage(&message);  // turns key presses into WM_CHAR
    DispatchMessageW(&message);
  }
}

bool TWin32Backend::WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) {
  const DWORD start = timeGetTime();
  for (;;) {
    PumpMessages();
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    DWORD wait = INFINITE;
    if (timeoutMs) {
      const DWORD elapsed = timeGetTime() - start;
      if (elapsed >= *timeoutMs) return false;
      wait = *timeoutMs - elapsed;
    }
    // The queue is empty here: sleep until a message comes or the time is up.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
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
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) return false;
  if (!::QueryPerformanceCounter(&now)) return false;
  count = now.QuadPart;
  return true;
}

std::uint32_t TWin32Backend::GetTickCount() {
  return ::GetTickCount();
}

void TWin32Backend::ShowErrorBox(const std::string& title, const std::string& message) {
  // Also on stderr, for a saver started from a console or a script.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, Widen(message).c_str(), Widen(title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace platform::win32

namespace platform {

std::unique_ptr<TBackend> CreateBackend() {
  return std::make_unique<win32::TWin32Backend>();
}

}  // namespace platform
