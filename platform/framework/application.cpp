/*
 * Runs the message loop that ties a backend's events to the forms, timers and displays. A pass
 * asks the timers how long they can wait, blocks in the backend for at most that long, then either
 * dispatches the one event received or lets the timers check the clock. Timers and displays are
 * held as plain pointers that the components register and unregister themselves, while the forms
 * are owned here.
 */
#include "platform/framework/application.h"

#include <algorithm>
#include <exception>

#include "platform/framework/backend/backend.h"
#include "platform/framework/dxdraw.h"
#include "platform/framework/dxtimer.h"

namespace platform {

TApplication::TApplication(std::unique_ptr<TBackend> backend) : backend_(std::move(backend)) {}

// Clearing in the body matters: the timer and display lists are declared after forms_, so they
// would otherwise be destroyed before the components unregister from them.
TApplication::~TApplication() {
  // Forms own the components; they unregister themselves as they go.
  forms_.clear();
}

TSystemCalls& TApplication::System() {
  return *backend_;
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  backend_->SetApplicationTitle(title);
}

void TApplication::RegisterTimer(TDXTimer* timer) {
  timers_.push_back(timer);
}
void TApplication::UnregisterTimer(TDXTimer* timer) {
  std::erase(timers_, timer);
}
void TApplication::RegisterDisplay(TDXDraw* display) {
  displays_.push_back(display);
}
void TApplication::UnregisterDisplay(TDXDraw* display) {
  std::erase(displays_, display);
}

void TApplication::ShowMainForm() {
  for (TDXDraw* display : displays_) {
    if (display->AutoInitialize) display->Initialize();
  }
}

int TApplication::Run() {
  int status = 0;
  try {
    ShowMainForm();
    while (!terminated_) HandleMessage();
  } catch (const std::exception& error) {
    // Give the screen back first so that the error box is visible.
    ReleaseDisplays();
    ShowException(error);
    status = 1;
  }
  // Also reached after the error path, where the second Finalize finds nothing left to release.
  ReleaseDisplays();
  return status;
}

void TApplication::HandleMessage() {
  std::optional<std::uint32_t> timeout;
  const std::uint32_t now = backend_->TimeGetTime();
  for (const TDXTimer* timer : timers_) {
    const auto due = timer->MillisecondsUntilDue(now);
    // The earliest due time wins: 12 ms and 5 ms give 5. When no timer can tick, timeout stays
    // empty and the wait has no limit.
    if (due && (!timeout || *due < *timeout)) timeout = due;
  }
  TEvent event;
  if (backend_->WaitEvent(event, timeout)) {
    Dispatch(event);
  } else {
    Idle();
  }
}

void TApplication::Dispatch(const TEvent& event) {
  switch (event.Type) {
    case TEvent::Kind::KeyPress:
      if (TForm* form = MainForm()) form->KeyPress(event.Key);
      break;
    case TEvent::Kind::MouseMove:
      for (TDXDraw* display : displays_) display->MouseMove(event.X, event.Y);
      break;
    case TEvent::Kind::Activate:
      SetActive(true);
      break;
    case TEvent::Kind::Deactivate:
      SetActive(false);
      break;
    case TEvent::Kind::Close:
      Terminate();
      break;
  }
}

void TApplication::Idle() {
  const std::uint32_t now = backend_->TimeGetTime();
  // A tick may end the program; the rest of the idle pass still runs, as in the framework.
  for (TDXTimer* timer : timers_) timer->Idle(now);
}

void TApplication::SetActive(bool active) {
  // Only a change from inactive to active restarts the timers' counts; a repeated Activate leaves
  // them running.
  if (active && !active_) {
    const std::uint32_t now = backend_->TimeGetTime();
    for (TDXTimer* timer : timers_) timer->Activated(now);
  }
  active_ = active;
}

void TApplication::ShowException(const std::exception& error) {
  backend_->ShowErrorBox(title_, error.what());
}

void TApplication::ReleaseDisplays() {
  for (TDXDraw* display : displays_) display->Finalize();
}

}  // namespace platform
