#include "platform/win32/console_control.h"

namespace platform::win32 {
namespace {

// Windows' handler takes no context, so the loops that it is to reach are a process-wide list.
// Statically initialised: the handler may run while the process starts or ends.
SRWLOCK gLock = SRWLOCK_INIT;
CONDITION_VARIABLE gLoopGone = CONDITION_VARIABLE_INIT;
TConsoleControl* gLoops = nullptr;

bool EndsTheProcess(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

}  // namespace

TConsoleControl::TConsoleControl() : thread_(GetCurrentThreadId()) {
  // A thread gets its message queue with its first message call; a request posted before would
  // be refused.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  // Registered once and for good: with no loop listening the handler declines, which leaves the
  // event to Windows' default handling as if there were no handler. (Taking it off again could
  // deadlock against a handler that Windows is calling at that moment.)
  [[maybe_unused]] static const bool registered = SetConsoleCtrlHandler(&OnEvent, TRUE) != FALSE;
  AcquireSRWLockExclusive(&gLock);
  next_ = gLoops;
  gLoops = this;
  ReleaseSRWLockExclusive(&gLock);
}

TConsoleControl::~TConsoleControl() {
  AcquireSRWLockExclusive(&gLock);
  for (TConsoleControl** link = &gLoops; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
  ReleaseSRWLockExclusive(&gLock);
  WakeAllConditionVariable(&gLoopGone);
}

BOOL WINAPI TConsoleControl::OnEvent(DWORD event) {
  AcquireSRWLockExclusive(&gLock);
  bool asked = false;
  for (const TConsoleControl* loop = gLoops; loop; loop = loop->next_) {
    asked = PostThreadMessageW(loop->thread_, kEndRequest, 0, 0) != FALSE || asked;
  }
  if (asked && EndsTheProcess(event)) {
    const DWORD start = GetTickCount();
    for (;;) {
      const DWORD waited = GetTickCount() - start;
      if (!gLoops || waited >= kGiveBackMs) break;
      SleepConditionVariableSRW(&gLoopGone, &gLock, kGiveBackMs - waited, 0);
    }
  }
  ReleaseSRWLockExclusive(&gLock);
  return asked ? TRUE : FALSE;
}

}  // namespace platform::win32
