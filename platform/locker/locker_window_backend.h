// The saver inside a screen locker's window (XSCREENSAVER_WINDOW), drawn straight through Xlib
// into a window the locker owns. What it does for each service: docs/backends.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/contract/queued_backend.h"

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
};

}  // namespace platform::locker
