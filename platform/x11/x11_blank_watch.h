// Whether anyone can see the screen (the server's screensaver, DPMS), so that no frames are drawn
// in vain; both are left to the system (docs/backends.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/contract/frame_clock.h"
#include "platform/x11/x11_window.h"

namespace platform::x11 {

class TX11BlankWatch {
 public:
  static constexpr std::uint64_t kNoticeInterval = 100;       // ms
  static constexpr std::uint64_t kPowerCheckInterval = 1000;  // ms

  // Watches the server that `window` is on. When its screensaver is on already (the saver was
  // started by it, as xss-lock does), resets it once so that the picture shows; after that the
  // server's timers are left alone. Null when the server cannot be reached a second time.
  static std::unique_ptr<TX11BlankWatch> Open(TX11Window window, const TFrameClock& clock);
  ~TX11BlankWatch();
  TX11BlankWatch(const TX11BlankWatch&) = delete;
  TX11BlankWatch& operator=(const TX11BlankWatch&) = delete;

  // Takes the notices that came and asks DPMS, each when it is due: false while the server's
  // screensaver is on or the monitor is anything but on.
  bool Visible();
  // The watch's own connection ends the process as the window's does (x11_lost_server.h).
  void EndProcessOnLostServer(const std::string& title);

 private:
  TX11BlankWatch(_XDisplay* connection, const TFrameClock& clock);
  void TakeNotices();
  void CheckPower();

  _XDisplay* connection_;
  const TFrameClock& clock_;
  int notifyEvent_ = -1;   // the screensaver extension's notice, -1 without the extension
  bool hasPower_ = false;  // DPMS is there to ask
  bool saverOn_ = false;
  bool monitorOff_ = false;
  std::uint64_t nextNoticeCheck_ = 0;
  std::uint64_t nextPowerCheck_ = 0;
};

}  // namespace platform::x11
