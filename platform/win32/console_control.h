// Console control events (Ctrl+C, the console closing, log-off, shut-down) end the saver as a
// closed window does, the screen given back first (docs/backends.md).
#pragma once

#include "platform/win32/windows_api.h"

namespace platform::win32 {

class TConsoleControl {
 public:
  // The thread message that asks the loop of the receiving thread to end.
  static constexpr UINT kEndRequest = WM_APP + 0x51;
  // How long a handler holds back the end of the process for the screen to be given back.
  static constexpr DWORD kGiveBackMs = 4000;

  // Sends the events to the calling thread's loop from now on. The thread must have a message
  // queue already, or the requests would be lost.
  TConsoleControl();
  // The loop is done and its screen given back.
  ~TConsoleControl();
  TConsoleControl(const TConsoleControl&) = delete;
  TConsoleControl& operator=(const TConsoleControl&) = delete;

  // The handler that Windows calls, on a thread of its own.
  static BOOL WINAPI OnEvent(DWORD event);

 private:
  DWORD thread_;
  TConsoleControl* next_ = nullptr;
};

}  // namespace platform::win32
