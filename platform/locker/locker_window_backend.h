// The saver inside a screen locker's window (XSCREENSAVER_WINDOW): the same picture and the same
// frame timer, drawn into a window that the locker made and owns, straight through Xlib.
//
// Checklist: full screen: none of its own; no mode change and no window of its own: the picture
// is scaled by pixel repetition to the locker's window, 4:3 kept, black bars (the X11
// framebuffer, placed by the shared placement module), following the window's size; hidden
// pointer: left alone, the locker owns it; input: none taken, the locker owns it; text: FreeType
// through TTrueTypeText; clock: the steady frame clock, the wait a poll() on the connection and
// the signal pipe; ends: SIGTERM, SIGINT, SIGHUP or the window destroyed, as a close; error box:
// stderr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/queued_backend.h"

namespace platform::ttf {
class TTrueTypeText;
}

namespace platform::locker {

class TLockerWindowBackend : public TQueuedBackend {
 public:
  // Opens the display and checks that `windowVariable` (the variable's text) names a window on
  // it. Raises EPlatformError otherwise.
  explicit TLockerWindowBackend(const std::string& windowVariable);
  ~TLockerWindowBackend() override;
  TLockerWindowBackend(const TLockerWindowBackend&) = delete;
  TLockerWindowBackend& operator=(const TLockerWindowBackend&) = delete;

  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;

 protected:
  void TakeEvents(const TWait& wait) override;
  bool TakesBeforeSleeping(const TWait& wait) const override;
  void Sleep(std::optional<std::uint32_t> waitMs) override;
  // The pointer is the locker's: it is counted, and left as it is.

 private:
  struct TState;
  class TWindowDisplay;

  std::unique_ptr<TState> x_;
  std::unique_ptr<ttf::TTrueTypeText> text_;
  bool signalled_ = true;  // the signal pipe woke the last sleep (or none has been yet)
};

}  // namespace platform::locker
