#include "platform/locker/locker_window_backend.h"

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "platform/contract/text_painter.h"
#include "platform/framework/errors.h"
#include "platform/locker/locker_window.h"
#include "platform/posix/event_loop.h"
#include "platform/ttf/ttf_text.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_framebuffer.h"

namespace platform::locker {
namespace {

// The variable's text as a message can show it: on one line, and not at any length.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, 40)) shown += c >= ' ' && c <= '~' ? c : '?';
  return text.size() > 40 ? shown + "..." : shown;
}

struct TDisplayCloser {
  void operator()(::Display* display) const { XCloseDisplay(display); }
};

}  // namespace

// Given back in the reverse order: the wait with the signal route, the error trap, then the
// connection.
struct TLockerWindowBackend::TState {
  std::unique_ptr<::Display, TDisplayCloser> display;
  // Errors from a window that the locker destroyed while a frame was on its way are expected:
  // the window's DestroyNotify ends the saver right after.
  std::optional<x11::TX11ErrorTrap> errors;
  // Sleeps until a frame is due, not woken by the server's report of each finished frame.
  std::optional<posix::TEventLoop> loop;
  ::Window window = 0;
  bool destroyed = false;
  x11::TX11Framebuffer* framebuffer = nullptr;  // of the open display
};

// The back surface in the picture's own 800 x 600 pixels, and a flip that shows it in the
// locker's window at its size now.
class TLockerWindowBackend::TWindowDisplay : public TPaintedTextDisplay {
 public:
  TWindowDisplay(TState& x, ttf::TTrueTypeText* text, int width, int height)
      : TPaintedTextDisplay(text),
        x_(x),
        framebuffer_({x.display.get(), x.window}, width, height, "the locker's window") {
    x_.framebuffer = &framebuffer_;
  }
  ~TWindowDisplay() override { x_.framebuffer = nullptr; }
  TWindowDisplay(const TWindowDisplay&) = delete;
  TWindowDisplay& operator=(const TWindowDisplay&) = delete;

  TSurfaceMemory BackSurface() override { return framebuffer_.Surface(); }

  void Flip(simd::TKernelSet kernels) override {
    if (!x_.destroyed) framebuffer_.Present(kernels);
  }

 private:
  TState& x_;
  x11::TX11Framebuffer framebuffer_;
};

TLockerWindowBackend::TLockerWindowBackend(const std::string& windowVariable)
    : x_(std::make_unique<TState>()) {
  const std::optional<std::uint32_t> id = ParseLockerWindow(windowVariable);
  if (!id) {
    throw EPlatformError(std::string(kLockerWindowVariable) + "=\"" + Shown(windowVariable) +
                         "\" is not a window id (a decimal or 0x-hexadecimal number)");
  }
  x_->display.reset(XOpenDisplay(nullptr));
  if (!x_->display) {
    throw EPlatformError(std::string("cannot open the display for the window in ") +
                         kLockerWindowVariable);
  }
  ::Display* display = x_->display.get();
  x_->errors.emplace(display);
  x_->window = *id;
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(display, x_->window, &attributes);
  if (x_->errors->Check() != 0 || !found) {
    throw EPlatformError(std::string(kLockerWindowVariable) + "=\"" + Shown(windowVariable) +
                         "\" names no window on this display");
  }
  // Only the window's size, its end and its lost contents: its input belongs to the locker.
  XSelectInput(display, x_->window, StructureNotifyMask | ExposureMask);
  XSync(display, False);

  x_->loop.emplace(Clock());
  x_->loop->Watch(std::make_unique<x11::TX11Connection>(x11::TX11Window{display, x_->window}));

  text_ = std::make_unique<ttf::TTrueTypeText>();
  if (!text_->Available()) text_.reset();
}

TLockerWindowBackend::~TLockerWindowBackend() = default;

std::unique_ptr<TDisplayDevice> TLockerWindowBackend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<TWindowDisplay>(*x_, text_.get(), request.Width, request.Height);
}

void TLockerWindowBackend::TakeEvents(const TWait&) {
  const bool signalled = x_->loop->TakeSignals();
  ::Display* display = x_->display.get();
  // Only when the server sent more than its reports of finished frames, or a pass is due.
  if (x_->loop->QueuePassDue()) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ConfigureNotify && event.xconfigure.window == x_->window) {
        if (x_->framebuffer)
          x_->framebuffer->Resize(event.xconfigure.width, event.xconfigure.height);
      } else if (event.type == Expose && event.xexpose.window == x_->window) {
        if (x_->framebuffer) x_->framebuffer->Exposed();
      } else if (event.type == DestroyNotify && event.xdestroywindow.window == x_->window) {
        x_->destroyed = true;
      }
    }
  }
  if (signalled || x_->destroyed) Post(TEvent{TEvent::Kind::Close});
}

bool TLockerWindowBackend::TakesBeforeSleeping(const TWait& wait) const {
  return x_->loop->TakesBeforeSleeping(wait.TimeoutMs);
}

void TLockerWindowBackend::Sleep(std::optional<std::uint32_t> waitMs) {
  x_->loop->Sleep(waitMs);
}

}  // namespace platform::locker
