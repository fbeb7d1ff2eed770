// The Linux saver as a Wayland client of its own, with no toolkit: a surface over every output,
// the picture on one of them, the frames paced by the compositor, the keys through xkbcommon,
// and the one wait of the Linux backends. What it does for each service: docs/backends.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/contract/activity_gate.h"
#include "platform/contract/queued_backend.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/wayland_seat.h"

namespace platform::posix {
class TEventLoop;
}
namespace platform::ttf {
class TTrueTypeText;
}

namespace platform::wayland {

class TWaylandConnection;
class TWaylandGlobals;

class TWaylandBackend : public TQueuedBackend, public TScreenEvents, public TInputSink {
 public:
  // A frame the compositor has not shown for this long means nobody sees the output (it is off,
  // or a lock screen hides it): no frames until it shows one again.
  static constexpr std::uint64_t kUnshownLimitMs = 250;

  // Connects to the compositor that WAYLAND_DISPLAY names. Raises EWaylandUnavailable when there
  // is none or it lacks what the saver needs (wayland_globals.h), EPlatformError for any other
  // failure.
  TWaylandBackend();
  ~TWaylandBackend() override;
  TWaylandBackend(const TWaylandBackend&) = delete;
  TWaylandBackend& operator=(const TWaylandBackend&) = delete;

  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;

 protected:
  void TakeEvents(const TWait& wait) override;
  bool TakesBeforeSleeping(const TWait& wait) const override;
  void Sleep(std::optional<std::uint32_t> waitMs) override;
  void ShowPointer(bool visible) override;

 private:
  class TWaylandDisplay;
  void PostActivity(std::optional<TEvent::Kind> change);
  // The seat, as soon as the compositor offers one.
  void TakeSeat();

  // TScreenEvents
  void ClosedByUser() override;
  // TInputSink
  void Typed(char32_t character) override;
  void PointerAt(wl_surface* surface, double x, double y) override;

  // Given back in the reverse order: the display's surfaces, the seat, the globals, then the
  // wait, which owns the connection.
  std::unique_ptr<posix::TEventLoop> loop_;
  TWaylandConnection* connection_ = nullptr;  // the loop's source
  std::unique_ptr<TWaylandGlobals> globals_;
  std::unique_ptr<TWaylandSeat> seat_;  // none while the compositor offers none
  bool pointerHidden_ = false;
  std::unique_ptr<ttf::TTrueTypeText> text_;
  TWaylandScreen* screen_ = nullptr;  // the open display's
  TActivityGate activity_;
  bool closed_ = false;
};

}  // namespace platform::wayland
