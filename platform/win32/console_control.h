// Console control events (Ctrl+C, Ctrl+Break, the console closing, log-off, shut-down) end the
// saver the way a closed window does. Windows raises them on a thread of its own, so the handler
// only posts a request to the thread that runs the loop; the loop ends and gives the screen back.
// After the console closing, log-off and shut-down Windows ends the process as soon as the
// handler returns, so for those the handler first waits, a bounded time, until every loop that
// was asked to end has given its screen back.
//
// A GUI program sees these only while it has a console: on Windows only if it attached to one,
// under Wine whenever it was started from a terminal (Wine then turns SIGINT into Ctrl+C).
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
