// TApplication: the framework's application object over a backend. It owns the message loop that
// every backend shares: wait for the next event or the next timer due time, dispatch the event,
// run the idle processing, and end after the current message once termination was asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/forms.h"
#include "platform/framework/system_calls.h"

namespace platform {

class TBackend;
class TDXDraw;
class TDXTimer;
struct TEvent;

class TApplication {
 public:
  explicit TApplication(std::unique_ptr<TBackend> backend);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}
  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }

  // Constructs the form (which runs its creation handler); the first form becomes the main form.
  template <class Form>
  Form& CreateForm() {
    auto form = std::make_unique<Form>(*this);
    Form& ref = *form;
    forms_.push_back(std::move(form));
    ref.DoCreate();
    return ref;
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form (which takes the screen) and runs the message loop until Terminate.
  // Returns the process's exit status: 0, or 1 after an error shown in the error box.
  int Run();
  // Asks the loop to end after the current message; the caller's handler runs to its end.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Active() const { return active_; }

  // The backend, for the framework's components; the program makes its own calls through System.
  TBackend& Backend() { return *backend_; }
  TSystemCalls& System();

  void RegisterTimer(TDXTimer* timer);
  void UnregisterTimer(TDXTimer* timer);
  void RegisterDisplay(TDXDraw* display);
  void UnregisterDisplay(TDXDraw* display);

  // Shows the main form: every display with AutoInitialize takes the screen.
  void ShowMainForm();
  // One pass of the loop: wait, then dispatch one event or run the idle processing.
  void HandleMessage();
  // The idle processing alone: every timer checks the clock.
  void Idle();

 private:
  void Dispatch(const TEvent& event);
  void SetActive(bool active);
  void ShowException(const std::exception& error);
  void ReleaseDisplays();

  std::unique_ptr<TBackend> backend_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<TDXTimer*> timers_;
  std::vector<TDXDraw*> displays_;
  bool terminated_ = false;
  bool active_ = true;
};

}  // namespace platform
