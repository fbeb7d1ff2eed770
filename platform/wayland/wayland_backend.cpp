#include "platform/wayland/wayland_backend.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/contract/text_painter.h"
#include "platform/posix/event_loop.h"
#include "platform/ttf/ttf_text.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_globals.h"

namespace platform::wayland {

// The back surface in the picture's own 800 x 600 5-6-5 pixels, and a flip that shows it on the
// picture's output at that output's size.
class TWaylandBackend::TWaylandDisplay : public TPaintedTextDisplay {
 public:
  TWaylandDisplay(TWaylandBackend& owner, const TDisplayRequest& request)
      : TPaintedTextDisplay(owner.text_.get()),
        owner_(owner),
        pixels_(static_cast<std::size_t>(request.Width) * request.Height, 0),
        surface_{pixels_.data(), request.Width, request.Width, request.Height},
        screen_(std::in_place, *owner.globals_, owner.ApplicationTitle(), surface_, owner) {
    // The surfaces' first sizes, so that the first frame has somewhere to go; only then is the
    // display the backend's, so that a failure here leaves it none.
    owner_.connection_->Roundtrip();
    owner_.screen_ = &*screen_;
  }
  ~TWaylandDisplay() override {
    owner_.screen_ = nullptr;
    owner_.activity_.SetVisible(true);
    // The surfaces go, and their destruction is sent at once: the outputs show the desktop again
    // before the program goes on.
    screen_.reset();
    owner_.connection_->FlushQuietly();
  }
  TWaylandDisplay(const TWaylandDisplay&) = delete;
  TWaylandDisplay& operator=(const TWaylandDisplay&) = delete;

  TSurfaceMemory BackSurface() override { return surface_; }

  void Flip(simd::TKernelSet kernels) override {
    screen_->Present(kernels, owner_.Clock().Milliseconds());
    owner_.connection_->Flush();
  }

 private:
  TWaylandBackend& owner_;
  std::vector<std::uint16_t> pixels_;
  TSurfaceMemory surface_;
  std::optional<TWaylandScreen> screen_;
};

TWaylandBackend::TWaylandBackend() {
  auto connection = std::make_unique<TWaylandConnection>();
  connection_ = connection.get();
  loop_ = std::make_unique<posix::TEventLoop>(Clock());
  loop_->Watch(std::move(connection));
  globals_ = std::make_unique<TWaylandGlobals>(*connection_);
  TakeSeat();
  text_ = std::make_unique<ttf::TTrueTypeText>();
  if (!text_->Available()) text_.reset();
}

TWaylandBackend::~TWaylandBackend() {
  seat_.reset();
  globals_.reset();
  loop_.reset();
}

std::unique_ptr<TDisplayDevice> TWaylandBackend::OpenDisplay(const TDisplayRequest& request) {
  // A compositor chooses every output's mode: the picture is letterboxed on the desktop as it is.
  return std::make_unique<TWaylandDisplay>(*this, request);
}

void TWaylandBackend::TakeSeat() {
  if (seat_ || !globals_->HasSeat()) return;
  seat_ = std::make_unique<TWaylandSeat>(globals_->BindSeat(), globals_->SeatVersion(), *this);
  seat_->SetPointerHidden(pointerHidden_);
}

void TWaylandBackend::TakeEvents(const TWait&) {
  if (loop_->TakeSignals()) closed_ = true;
  // Reading the connection hands what came to the listeners at once.
  loop_->QueuePassDue();
  TakeSeat();
  if (screen_ != nullptr) {
    screen_->DropClosed();
    PostActivity(
        activity_.SetVisible(screen_->PictureSeen(Clock().Milliseconds(), kUnshownLimitMs)));
  }
  if (closed_) {
    Post({TEvent::Kind::Close});
    closed_ = false;
  }
  connection_->Flush();
}

bool TWaylandBackend::TakesBeforeSleeping(const TWait& wait) const {
  return loop_->TakesBeforeSleeping(wait.TimeoutMs);
}

void TWaylandBackend::Sleep(std::optional<std::uint32_t> waitMs) {
  connection_->Flush();
  loop_->Sleep(waitMs);
}

void TWaylandBackend::ShowPointer(bool visible) {
  pointerHidden_ = !visible;
  if (seat_) seat_->SetPointerHidden(pointerHidden_);
}

void TWaylandBackend::PostActivity(std::optional<TEvent::Kind> change) {
  if (change) Post({*change});
}

void TWaylandBackend::ClosedByUser() {
  closed_ = true;
}

void TWaylandBackend::Typed(char32_t character) {
  Post({TEvent::Kind::KeyPress, character});
}

void TWaylandBackend::PointerAt(wl_surface* surface, double x, double y) {
  if (screen_ == nullptr) return;
  if (const std::optional<TPoint> at = screen_->PointerToPicture(surface, x, y)) {
    Post({TEvent::Kind::MouseMove, 0, at->X, at->Y});
  }
}

}  // namespace platform::wayland
