#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/framework/errors.h"
#include "platform/posix/signal_bounded_child.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ttf/ttf_text.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_lost_server.h"

namespace platform::sdl {
namespace {

// SDL's box, kept off Wayland: with no window to go by, SDL 2 tries its Wayland box (zenity)
// before its X11 one. Run in a child of its own, so the environment is the child's to change.
void ShowSdlErrorBox(const std::string& title, const std::string& message) {
  unsetenv("WAYLAND_DISPLAY");
  setenv("GDK_BACKEND", "x11", 1);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace

// Set above the variable of the same name, which cannot turn it back.
void LeavePowerManagementToTheSystem() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
}

// The display as TDXDraw owns it, telling the backend when it opens and closes so that pointer
// positions are mapped and the wait follows its X connection.
class TSdlBackend::TTrackedDisplay : public TSdlDisplay {
 public:
  TTrackedDisplay(TSdlBackend& owner, const TDisplayRequest& request)
      : TSdlDisplay(request, owner.text_.get(), *owner.guardian_), owner_(owner) {
    // What may fail first: the backend must never keep a display whose construction failed.
    if (X11Window()) {
      owner_.lostServerTitle_ = request.Caption;
      x11::EndProcessOnLostServer(X11Window()->Connection, owner_.lostServerTitle_);
      owner_.loop_->Watch(std::make_unique<x11::TX11Connection>(*X11Window()));
      owner_.blankWatch_ = x11::TX11BlankWatch::Open(*X11Window(), owner_.Clock());
      if (owner_.blankWatch_) owner_.blankWatch_->EndProcessOnLostServer(owner_.lostServerTitle_);
    }
    owner_.display_ = this;
  }
  ~TTrackedDisplay() override {
    owner_.display_ = nullptr;
    owner_.blankWatch_.reset();
    owner_.loop_->Watch(nullptr);
  }
  TTrackedDisplay(const TTrackedDisplay&) = delete;
  TTrackedDisplay& operator=(const TTrackedDisplay&) = delete;

 private:
  TSdlBackend& owner_;
};

TSdlBackend::TSdlBackend(TSdlVideoDriver videoDriver) {
  // The saver's mode, guardian, covers and blank watch are X11's.
  if (videoDriver == TSdlVideoDriver::X11) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  }
  // Forked before SDL starts anything, while this process has a single thread.
  guardian_ = std::make_unique<x11::TModeGuardian>();
  // The signals end the loop through its pipe; SDL is kept from routing them into its queue.
  loop_.emplace(Clock());
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "1");
  // Where SDL's own framebuffer is used (not on X11), the frame is a plain copy to the window:
  // it does it without a GPU context, and SDL then never has to recreate the window for one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only video: an open joystick or sensor subsystem makes SDL wake up every millisecond. From
  // here on SDL_Quit comes with the members, however the rest of start-up ends.
  video_.emplace();
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    throw EPlatformError("no display to run on (only SDL's " + driver + " driver is available)");
  }
  text_ = std::make_unique<ttf::TTrueTypeText>();
  if (!text_->Available()) text_.reset();
}

TSdlBackend::~TSdlBackend() {
  SDL_ShowCursor(SDL_ENABLE);
}

std::unique_ptr<TDisplayDevice> TSdlBackend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<TTrackedDisplay>(*this, request);
}

bool TSdlBackend::TakesBeforeSleeping(const TWait& wait) const {
  return loop_->TakesBeforeSleeping(wait.TimeoutMs);
}

void TSdlBackend::TakeEvents(const TWait&) {
  if (loop_->TakeSignals()) Post({TEvent::Kind::Close});
  if (loop_->QueuePassDue()) SDL_PumpEvents();
  SDL_Event sdlEvent;
  while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    Translate(sdlEvent);
  }
  // Once a pass, however many notices it held.
  if (display_) display_->FollowLayout();
  // No frames while nobody can see them, as while another window has the focus.
  if (blankWatch_) PostActivity(activity_.SetVisible(blankWatch_->Visible()));
}

void TSdlBackend::PostActivity(std::optional<TEvent::Kind> change) {
  if (change) Post({*change});
}

void TSdlBackend::Sleep(std::optional<std::uint32_t> waitMs) {
  if (loop_->Watching()) {
    loop_->Sleep(waitMs);
    return;
  }
  // SDL's wait cannot watch the signal pipe: it is looked at between waits of bounded length.
  const int wait = waitMs ? static_cast<int>(*waitMs) : -1;
  constexpr int kSignalCheckMs = static_cast<int>(posix::TEventLoop::kQueuePassInterval);
  SDL_WaitEventTimeout(nullptr, wait < 0 ? kSignalCheckMs : std::min(wait, kSignalCheckMs));
}

void TSdlBackend::Translate(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                        event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
    PostActivity(activity_.SetFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED));
    return;
  }
  if (!display_) {
    TranslateSdlEvent(event, nullptr, Pending());
    return;
  }
  if (display_->NoteLayoutChange(event)) return;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    display_->Exposed();
  }
  // The only place the display learns its window's size, between frames: a frame's surface
  // stays the same from its composing to its showing.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    display_->Resized(event.window.data1, event.window.data2);
  }
  if (const std::optional<TEvent> cover = display_->CoverEvent(event)) {
    Pending().push_back(*cover);
    return;
  }
  TranslateSdlEvent(event, &display_->Placement(), Pending());
}

void TSdlBackend::ShowPointer(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  if (display_) display_->ShowCoverPointer(visible);
}

void TSdlBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  TQueuedBackend::ShowErrorBox(title, message);
  // The box waits for a person; SIGTERM, SIGINT and SIGHUP still end the saver meanwhile.
  posix::RunChildUntilSignal([&] { ShowSdlErrorBox(title, message); }, loop_->SignalDescriptor());
}

}  // namespace platform::sdl
