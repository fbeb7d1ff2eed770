#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend_factory.h"
#include "platform/errors.h"
#include "platform/locker_window.h"
#include "platform/sdl/locker_window_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_signals.h"
#include "platform/sdl/x11_connection.h"
#include "platform/ttf/ttf_text.h"

namespace platform {

// The display as TDXDraw owns it, telling the backend when it opens and closes so that pointer
// positions are mapped and the X11 wait follows its connection.
class TSdlBackend::TTrackedDisplay : public TSdlDisplay {
 public:
  TTrackedDisplay(TSdlBackend& owner, const TDisplayRequest& request)
      : TSdlDisplay(request, owner.text_.get(), *owner.guardian_), owner_(owner) {
    // What may fail first: the backend must never keep a display whose construction failed.
    const TX11Connection x11(Window());
    if (x11.Open()) owner_.x11Wait_.emplace(x11, owner_.clock_);
    owner_.display_ = this;
  }
  ~TTrackedDisplay() override {
    owner_.display_ = nullptr;
    owner_.x11Wait_.reset();
  }
  TTrackedDisplay(const TTrackedDisplay&) = delete;
  TTrackedDisplay& operator=(const TTrackedDisplay&) = delete;

 private:
  TSdlBackend& owner_;
};

TSdlBackend::TSdlBackend() {
  // Without a session's display SDL would fall back to drivers that show nothing at all.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    throw EPlatformError("no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  // Forked before SDL starts anything, while this process has a single thread.
  guardian_ = std::make_unique<TModeGuardian>();
  RouteTerminationSignalsToQuit();
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "1");
  // The frame is a plain copy to the window: the system's own framebuffer (shared memory on X11)
  // does it without a GPU context, and SDL then never has to recreate the window for one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only video: an open joystick or sensor subsystem makes SDL wake up every millisecond. From
  // here on SDL_Quit comes with the members, however the rest of start-up ends.
  video_.emplace();
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    throw EPlatformError("no display to run on (only SDL's " + driver + " driver is available)");
  }
  text_ = std::make_unique<TTrueTypeText>();
  if (!text_->Available()) text_.reset();
}

TSdlBackend::~TSdlBackend() {
  SDL_ShowCursor(SDL_ENABLE);
}

std::unique_ptr<TDisplayDevice> TSdlBackend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<TTrackedDisplay>(*this, request);
}

bool TSdlBackend::WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) {
  // The due time is a whole millisecond of the frame clock, and each wait is rounded up to whole
  // milliseconds on the same clock: a wake never lands before it, which would cost a second wait
  // and a late frame.
  const bool timed = timeoutMs.has_value();
  const std::uint64_t deadline = clock_.Milliseconds() + timeoutMs.value_or(0);
  // With a frame due later, what comes meanwhile is taken once, after the sleep: right after a
  // frame there is seldom anything but the server's report of it, and each read is a system call.
  bool take = !timeoutMs || *timeoutMs == 0;
  const auto translate = [this](const SDL_Event& e) { Translate(e); };
  while (pending_.empty()) {
    if (x11Wait_ && take) {
      x11Wait_->TakeEvents(translate);
      if (!pending_.empty()) break;
    }
    take = true;
    int wait = -1;
    if (timed) {
      wait = clock_.MillisecondsUntil(deadline);
      if (wait == 0) return false;
    }
    if (x11Wait_ && timed) {
      // A frame is due: sleep until then, and take what came meanwhile in one pass when it is.
      x11Wait_->Sleep(wait);
    } else if (x11Wait_) {
      x11Wait_->SleepOnSocket(wait);
    } else {
      SDL_Event sdlEvent;
      if (SDL_WaitEventTimeout(&sdlEvent, wait) == 1) Translate(sdlEvent);
    }
  }
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void TSdlBackend::Translate(const SDL_Event& event) {
  if (display_) {
    const TPicturePlacement placement = display_->Placement();
    TranslateSdlEvent(event, &placement, pending_);
  } else {
    TranslateSdlEvent(event, nullptr, pending_);
  }
}

int TSdlBackend::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCount_;
}

std::uint32_t TSdlBackend::TimeGetTime() {
  return static_cast<std::uint32_t>(clock_.Milliseconds());
}

bool TSdlBackend::QueryPerformanceCounter(std::int64_t& count) {
  count = clock_.Nanoseconds();
  return true;
}

void TSdlBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

std::unique_ptr<TBackend> CreateBackend() {
  // A screen locker's window to draw in instead of the screen; an empty value counts as unset.
  const char* lockerWindow = std::getenv(kLockerWindowVariable);
  if (lockerWindow != nullptr && *lockerWindow != '\0') {
    return std::make_unique<TLockerWindowBackend>(lockerWindow);
  }
  return std::make_unique<TSdlBackend>();
}

}  // namespace platform
