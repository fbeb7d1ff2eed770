// The primary monitor's mode, switched through RandR on the saver's own connection: only that
// monitor's CRTC changes (at its place, with its rotation and outputs), and the screen shrinks
// to what the monitors then show; every other monitor keeps its mode and place. When this ends
// the switched monitor gets its former mode back if it still shows the saver's and is still
// there (RestorationOf); a layout another program set meanwhile stays. A refused request is
// caught, never fatal.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/framework/graphics.h"
#include "platform/x11/x11_screen_setting.h"
#include "platform/x11/x11_window.h"

namespace platform::x11 {

class TX11PrimaryMode {
 public:
  // On `window`'s connection, which must outlive this.
  explicit TX11PrimaryMode(TX11Window window);
  ~TX11PrimaryMode();
  TX11PrimaryMode(const TX11PrimaryMode&) = delete;
  TX11PrimaryMode& operator=(const TX11PrimaryMode&) = delete;

  // Whether the server has RandR 1.2, without which no mode is switched here.
  bool Available() const { return screen_ != nullptr; }
  // Switches the primary monitor to width x height; true when it then shows that mode.
  bool Switch(int width, int height);
  // The primary monitor's area on the screen now, and every other lit monitor's.
  std::optional<TRect> PrimaryArea();
  std::vector<TRect> OtherAreas();

 private:
  std::unique_ptr<TX11RandrScreen> screen_;
  std::optional<TScreenSetting> former_;
  std::optional<TScreenSetting> taken_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::x11
